/*
 * Decodes UTF-8 one code point at a time and rebuilds the text, passing safe code points through
 * as their own bytes and writing the rest as escapes. TerminalSafe drives NextUtf8 and
 * IsUnsafeForTerminal over the whole string.
 */
#include "platform/TerminalText.h"

#include <cstdio>

namespace platform {

long NextUtf8(const std::string& text, std::size_t* at) {
  const std::size_t start = *at;
  const auto lead = static_cast<unsigned char>(text[start]);
  *at = start + 1;
  if (lead < 0x80) return lead;
  std::size_t length = 0;
  long code = 0;
  long least = 0;
  // Leads 0xC0, 0xC1 and above 0xF4 are rejected here; they could only start an overlong sequence
  // or one beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return -1;
  }
  // A sequence cut off by the string's end is no UTF-8.
  if (text.size() - start < length) return -1;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[start + k]);
    if ((byte & 0xC0) != 0x80) return -1;
    code = code << 6 | (byte & 0x3F);
  }
  // The bytes E2 80 AE give 2, then 0x80, then 0x202E, which passes here and is then escaped as
  // unsafe.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  *at = start + length;
  return code;
}

bool IsUnsafeForTerminal(long code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
         code == 0x200F || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string TerminalSafe(const std::string& text, bool asciiOnly) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const long code = NextUtf8(text, &i);
    char escaped[24];
    if (code < 0) {
      (void)std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[start])));
      out += escaped;
    } else if (IsUnsafeForTerminal(code) || (asciiOnly && code >= 0x80)) {
      (void)std::snprintf(escaped, sizeof escaped, "\\u{%04lX}", static_cast<unsigned long>(code));
      out += escaped;
    } else {
      out.append(text, start, i - start);
    }
  }
  return out;
}

}  // namespace platform
