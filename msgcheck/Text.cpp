/*
 * Text helpers for reports: they encode code points as UTF-8, convert UTF-16 including surrogate
 * pairs, and escape JSON strings. They also format LCIDs and cut or pad texts by character count.
 * JsonString relies on platform::NextUtf8 to advance through the text and to return -1 for a byte
 * that is not UTF-8. ShortText and Padded count a character as any byte that is not a continuation
 * byte.
 */
#include "msgcheck/Text.h"

#include <cstdio>

#include "platform/TerminalText.h"

namespace msgcheck {
namespace {

// Continuation bytes have the form 10xxxxxx; in é (C3 A9), A9 & C0 gives 0x80.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// This counts code points, not screen columns; a stray byte counts as one.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(c)) ++count;
  }
  return count;
}

}  // namespace

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For example, U+00E9: 0xE9 >> 6 is 3, giving C3; 0x80 | 0x29 gives A9.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; i skips the low
      // half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(c, &out);
  }
  return out;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // NextUtf8 advances i; start keeps the character's first byte, so a valid character is copied
    // byte for byte.
    const long code = platform::NextUtf8(text, &i);
    switch (code) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case -1:
        // A byte that is no UTF-8 (a file name in another encoding): JSON is
        // Unicode text, so the byte becomes U+FFFD.
        out += "\xEF\xBF\xBD";
        break;
      default:
        if (code < 0x20 || code == 0x2028 || code == 0x2029) {
          char escaped[8];
          // Below 0x10000: always six characters.
          (void)std::snprintf(escaped, sizeof escaped, "\\u%04x",
                              static_cast<unsigned>(code & 0xFFFF));
          out += escaped;
        } else {
          out.append(text, start, i - start);
        }
    }
  }
  return out + "\"";
}

std::string HexLcid(std::uint32_t lcid) {
  char text[16];
  // At most ten characters for any 32-bit value.
  (void)std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(lcid));
  return text;
}

std::string ShortText(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t count = 0;
  bool cut = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      // A newline ends the line; a trailing newline with nothing after it adds no mark.
      cut = i + 1 < text.size();
      break;
    }
    if (!IsContinuation(c)) {
      // The loop stops at the (width+1)-th character, so out holds exactly width characters.
      if (count == width) {
        cut = true;
        break;
      }
      ++count;
    }
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  }
  if (cut) {
    // Room for the mark: the last character makes way for it.
    while (count >= width && !out.empty()) {
      while (!out.empty() && IsContinuation(out.back())) out.pop_back();
      if (!out.empty()) out.pop_back();
      --count;
    }
    out += "\xE2\x80\xA6";
  }
  return out;
}

std::string Padded(const std::string& text, std::size_t width) {
  std::size_t count = CharacterCount(text);
  // A text longer than width is returned unchanged, never cut.
  return count >= width ? text : text + std::string(width - count, ' ');
}

}  // namespace msgcheck
