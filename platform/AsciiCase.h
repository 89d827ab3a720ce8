// The case of ASCII letters, the same in every code page and locale (unlike
// tolower and toupper, which follow the C library's locale): for names that
// are ASCII by definition, such as locale names, registry key paths and the
// word "true".
#ifndef TELLAN_PLATFORM_ASCIICASE_H
#define TELLAN_PLATFORM_ASCIICASE_H

#include <string>
#include <string_view>

namespace platform {

inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace platform

#endif
