#include "platform/posix/messagebox/TerminalText.h"

#include "platform/TerminalText.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// A box keeps its line breaks, tabs and the bidi marks translations need;
// every other code point a terminal could act on is replaced.
bool ActsOnTerminal(char32_t c) {
  const bool kept = c == '\t' || c == '\n' || c == 0x061C || c == 0x200E || c == 0x200F ||
                    c == 0x2028 || c == 0x2029;
  return !kept && IsUnsafeForTerminal(static_cast<long>(c));
}

void AppendEscaped(char32_t c, std::string* out) {
  char escaped[16];
  (void)std::snprintf(escaped, sizeof escaped, "<U+%04X>", static_cast<unsigned>(c));
  *out += escaped;
}

bool IsUtf8(const char* codeSet) {
  return strcasecmp(codeSet, "UTF-8") == 0 || strcasecmp(codeSet, "UTF8") == 0;
}

}  // namespace

// Each character is decoded where it stands and either kept as its own bytes
// or replaced: the text is never converted back, so nothing but the
// replaced characters can change (a conversion that cannot be set up, when
// memory runs short, must not spoil the rest of the text).
std::string TextForTerminal(const std::string& text, const char* codeSet) {
  std::string out;
  out.reserve(text.size());
  if (codeSet != nullptr && IsUtf8(codeSet)) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t start = at;
      const long c = NextUtf8(text, &at);
      if (c < 0) {
        out += '?';  // no character: never a byte a terminal could take as C1
      } else if (ActsOnTerminal(static_cast<char32_t>(c))) {
        AppendEscaped(static_cast<char32_t>(c), &out);
      } else {
        out.append(text, start, at - start);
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
