/*
 * Converts text between UTF-8 and UTF-16 with ICU, putting U+FFFD in place of ill-formed
 * sequences; null, empty or failing input gives an empty string.
 */
#include "platform/posix/Utf16Text.h"

#include <unicode/ustring.h>

#include <vector>

namespace platform {

std::u16string WideFromUtf8(const char* text, std::size_t length) {
  if (text == nullptr || length == 0) return std::u16string();
  // A UTF-16 result never has more units than the UTF-8 input has bytes (four bytes of one
  // supplementary character give two units), so length plus one for the terminator always fits.
  std::vector<UChar> buffer(length + 1);
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(buffer.data(), static_cast<int32_t>(buffer.size()), &written, text,
                       static_cast<int32_t>(length), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return std::u16string();
  return std::u16string(buffer.begin(), buffer.begin() + written);
}

std::string Utf8FromWide(const std::u16string& text) {
  if (text.empty()) return std::string();
  // Each UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair, two units, needs four), so
  // three per unit fits; written gives the real length.
  std::string buffer(text.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(&buffer[0], static_cast<int32_t>(buffer.size()), &written, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return std::string();
  buffer.resize(static_cast<std::size_t>(written));
  return buffer;
}

}  // namespace platform
