#include "platform/posix/messagebox/TerminalText.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

bool ActsOnTerminal(char32_t c) {
  if (c < 0x20) return c != '\t' && c != '\n';
  if (c >= 0x7F && c <= 0x9F) return true;
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscaped(char32_t c, std::string* out) {
  char escaped[16];
  (void)std::snprintf(escaped, sizeof escaped, "<U+%04X>", static_cast<unsigned>(c));
  *out += escaped;
}

bool IsUtf8(const char* codeSet) {
  return strcasecmp(codeSet, "UTF-8") == 0 || strcasecmp(codeSet, "UTF8") == 0;
}

// The length of the UTF-8 sequence at p and its code point; 0 when the
// bytes are no such sequence.
std::size_t Utf8Sequence(const unsigned char* p, std::size_t left, char32_t* c) {
  const unsigned char lead = p[0];
  std::size_t length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
  if (length == 0 || length > left) return 0;
  *c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    *c = (*c << 6) | (p[i] & 0x3F);
  }
  return length;
}

}  // namespace

// Each character is decoded where it stands and either kept as its own bytes
// or replaced: the text is never converted back, so nothing but the
// replaced characters can change (a conversion that cannot be set up, when
// memory runs short, must not spoil the rest of the text).
std::string TextForTerminal(const std::string& text, const char* codeSet) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (codeSet != nullptr && IsUtf8(codeSet)) {
    for (std::size_t at = 0; at < text.size();) {
      char32_t c = 0;
      const std::size_t length = Utf8Sequence(bytes + at, text.size() - at, &c);
      if (length == 0) {
        out += '?';  // no character: never a byte a terminal could take as C1
        ++at;
      } else if (ActsOnTerminal(c)) {
        AppendEscaped(c, &out);
        at += length;
      } else {
        out.append(text, at, length);
        at += length;
      }
    }
    return out;
  }
  iconv_t cd = iconv_open("UTF-32LE", codeSet != nullptr ? codeSet : "");
  // iconv_open's failure value is (iconv_t)-1.
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    // The code set is unknown here: every byte that is a control in ASCII
    // or in the ISO 8859 sets is replaced.
    for (unsigned char b : text) {
      if (ActsOnTerminal(b)) {
        AppendEscaped(b, &out);
      } else {
        out += static_cast<char>(b);
      }
    }
    return out;
  }
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char unit[4];
    char* outPtr = unit;
    std::size_t outLeft = sizeof unit;
    char* const start = in;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (outLeft == 0) {
      const auto* u = reinterpret_cast<const unsigned char*>(unit);
      const char32_t c = u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<char32_t>(u[3]) << 24);
      if (ActsOnTerminal(c)) {
        AppendEscaped(c, &out);
      } else {
        out.append(start, static_cast<std::size_t>(in - start));
      }
    } else if (in > start) {
      out.append(start, static_cast<std::size_t>(in - start));  // a shift of a stateful code set
    } else if (result == static_cast<std::size_t>(-1)) {
      out += '?';  // bytes the code set does not define
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      break;  // no progress: nothing more can be read
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace platform
