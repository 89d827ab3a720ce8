// From UTF-16 to the code page of the current thread's locale (UTF-8 for a
// locale without one: TextCodePage.h).
#include <windows.h>
#include <mbstring.h>

#include "platform/Services.h"
#include "platform/win32/TextCodePage.h"

namespace platform {

std::string NarrowFromWide(const std::u16string& text) {
  if (text.empty()) return std::string();
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
  int wideLength = static_cast<int>(text.size());
  const UINT codePage = TextCodePage();
  // Characters the code page lacks become its default character, '?'.
  int needed = ::WideCharToMultiByte(codePage, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  // A conversion that fails here (out of memory) leaves no text at all, not
  // a row of zero bytes that would show as an empty box: an empty text
  // stands for what is missing, and the catalog takes the built-in one.
  if (::WideCharToMultiByte(codePage, 0, wide, wideLength, &narrow[0], needed, nullptr, nullptr) !=
      needed) {
    return std::string();
  }
  return narrow;
}

int CompareMultiByte(const char* a, const char* b) {
  return _mbscmp(reinterpret_cast<const unsigned char*>(a),
                 reinterpret_cast<const unsigned char*>(b));
}

}  // namespace platform
