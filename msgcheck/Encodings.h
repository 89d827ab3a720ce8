// Which encoding a file's bytes are really in, where the declared one reads
// them as characters no text has (box drawing, C1 controls) or cannot read
// them at all: so that a finding says "declared KOI8-R, the bytes are UTF-8"
// instead of quoting the garbled characters.
#ifndef TELLAN_MSGCHECK_ENCODINGS_H
#define TELLAN_MSGCHECK_ENCODINGS_H

#include <string>

namespace msgcheck {

// bytes: the file after any byte-order mark. The name of the encoding the
// bytes read best in, where the declared one (UTF-8 when none is declared)
// reads them badly and another reads them well; empty otherwise.
std::string BetterEncoding(const std::string& bytes, const std::string& declared);

// How well one character reads in a text: a small letter or a CJK character
// +1, a capital -1, a control, box drawing or private use -20, others 0.
int ReadingScore(char32_t c);

}  // namespace msgcheck

#endif
