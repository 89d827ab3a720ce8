// Text taken from a file or a file name, made safe to print where a person
// or a log reader sees it: a terminal, a CI log, an editor's problem list.
// Whatever the text holds, it stays one piece of one line and cannot move the
// cursor, reorder what follows it or start a line of its own.
#ifndef TELLAN_PLATFORM_TERMINALTEXT_H
#define TELLAN_PLATFORM_TERMINALTEXT_H

#include <cstddef>
#include <string>

namespace platform {

// The code point that starts at text[*at], and *at moved past it; -1 (and
// *at moved by one byte) where the bytes there are no UTF-8: a stray
// continuation, a cut or overlong sequence, a surrogate, beyond U+10FFFF.
long NextUtf8(const std::string& text, std::size_t* at);

// Whether a code point must not reach a terminal as itself: C0 and C1
// controls, DEL, the bidirectional controls and marks, and the line and
// paragraph separators.
bool IsUnsafeForTerminal(long code);

// text with every unsafe code point written \u{XXXX} and every byte that is
// no UTF-8 written \xNN; with asciiOnly, every code point above ASCII is
// written \u{XXXX} too (for output that shows no UTF-8). The result holds
// no byte below 0x20 and no DEL.
std::string TerminalSafe(const std::string& text, bool asciiOnly = false);

}  // namespace platform

#endif
