#include "platform/posix/messagebox/TerminalText.h"

#include <cstdio>

#include "platform/posix/locale/LocaleText.h"
#include "platform/posix/locale/Utf8Text.h"

namespace platform {
namespace {

bool ActsOnTerminal(char32_t c) {
  if (c < 0x20) return c != '\t' && c != '\n';
  if (c >= 0x7F && c <= 0x9F) return true;
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The next code point of valid UTF-8 (Utf8FromCodeSet gives only such).
char32_t NextCodePoint(const std::string& utf8, std::size_t* at) {
  const auto lead = static_cast<unsigned char>(utf8[(*at)++]);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
  for (; more > 0 && *at < utf8.size(); --more)
    c = (c << 6) | (static_cast<unsigned char>(utf8[(*at)++]) & 0x3F);
  return c;
}

void AppendUtf16(char32_t c, std::u16string* out) {
  if (c < 0x10000) {
    out->push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

std::string TextForTerminal(const std::string& text, const char* codeSet) {
  // Decoded in the code set the text was written in, so that a byte of a
  // multibyte character is never mistaken for a control.
  const std::string utf8 = Utf8FromCodeSet(text, codeSet);
  std::u16string shown;
  shown.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, &at);
    if (ActsOnTerminal(c)) {
      char escaped[16];
      (void)std::snprintf(escaped, sizeof escaped, "<U+%04X>", static_cast<unsigned>(c));
      for (const char* p = escaped; *p != '\0'; ++p) shown.push_back(static_cast<char16_t>(*p));
    } else {
      AppendUtf16(c, &shown);
    }
  }
  return NarrowInCodeSet(shown, codeSet);
}

}  // namespace platform
