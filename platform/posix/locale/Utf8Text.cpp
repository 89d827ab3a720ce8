/*
 * Converts text to UTF-8 with iconv, 256 output bytes at a time; an unknown code set falls back to
 * ASCII, and each byte iconv rejects becomes U+FFFD before the conversion goes on past it.
 */
#include "platform/posix/locale/Utf8Text.h"

#include <iconv.h>

#include <cerrno>

#include "platform/posix/locale/UserLocale.h"

namespace platform {
namespace {

const char kReplacementCharacter[] = "\xEF\xBF\xBD";

}  // namespace

std::string Utf8FromCodeSet(const std::string& text, const char* codeSet) {
  iconv_t cd = iconv_open("UTF-8", codeSet != nullptr ? codeSet : "");
  // iconv_open's failure value is (iconv_t)-1.
  const auto failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  // Under ASCII, every byte from 0x80 up becomes U+FFFD.
  if (cd == failed) cd = iconv_open("UTF-8", "ASCII");
  if (cd == failed) return std::string();
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char buffer[256];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // E2BIG only means the buffer filled: its output is kept and the loop goes on.
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: one byte stands for it.
      out += kReplacementCharacter;
      ++in;
      --inLeft;
      // Resets the shift state so that the next byte starts afresh.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string Utf8FromLocale(const std::string& text) {
  return Utf8FromCodeSet(text, ProcessCodeSet());
}

}  // namespace platform
