// Texts of a report: UTF-8 from the reader's UTF-16, JSON strings, and the
// short forms the human report shows.
#ifndef TELLAN_MSGCHECK_TEXT_H
#define TELLAN_MSGCHECK_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace msgcheck {

// Appends code point c to out in UTF-8.
void AppendUtf8(char32_t c, std::string* out);

// A lone surrogate becomes U+FFFD, so the result is always valid UTF-8.
std::string Utf8FromUtf16(const std::u16string& text);

// text as a JSON string with its quotes, always valid UTF-8: a byte that is
// no UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& text);

// "0x0407": at least four hexadecimal digits, capitals.
std::string HexLcid(std::uint32_t lcid);

// The first line of text, cut to at most width characters (UTF-8), with a
// mark where anything was left out; control characters shown as spaces.
std::string ShortText(const std::string& text, std::size_t width);

// text padded with spaces to width characters (UTF-8).
std::string Padded(const std::string& text, std::size_t width);

}  // namespace msgcheck

#endif
