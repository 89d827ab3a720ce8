/*
 * Converts between UTF-8 and UTF-16. Text that is all ASCII is widened or narrowed unit by unit;
 * anything else goes through ICU's substituting converters. Either direction gives an empty string
 * for empty input or when ICU reports a failure.
 */
#include "platform/posix/messagefile/Utf16Text.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {
namespace {

// Names and values in message files are mostly ASCII, the same in both
// forms: those need no converter and no second buffer.
template <typename Unit>
bool IsAscii(const Unit* text, std::size_t length) {
  return std::all_of(text, text + length, [](Unit unit) {
    // Each unit is made unsigned first, so a UTF-8 byte such as 0xC3, held as a signed char of
    // -61, is not taken for ASCII.
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit)) < 0x80;
  });
}

}  // namespace

std::u16string WideFromUtf8(const char* text, std::size_t length) {
  if (text == nullptr || length == 0) return std::u16string();
  if (IsAscii(text, length)) return std::u16string(text, text + length);
  // One unit per byte always suffices: four bytes give at most a surrogate pair, and a bad byte
  // gives one U+FFFD. The extra unit leaves room for a terminator.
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
  if (IsAscii(text.data(), text.size())) return std::string(text.begin(), text.end());
  // Three bytes per unit cover the worst case. A lone surrogate's U+FFFD takes 3 bytes, a pair
  // takes 4, and "é" takes 2 of its 3. An exact fill only warns that no terminator fits, which is
  // no failure.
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
