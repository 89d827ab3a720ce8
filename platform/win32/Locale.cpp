/*
 * Locale queries on Windows: the user's default LCID, and a locale's default ANSI code page, or 0
 * when it cannot be read.
 */
#include <windows.h>

#include "platform/SystemServices.h"

namespace platform {

std::uint32_t SystemLocale::GetUserDefaultLCID() { return ::GetUserDefaultLCID(); }

unsigned SystemLocale::AnsiCodePage(std::uint32_t lcid) {
  DWORD page = 0;
  // With LOCALE_RETURN_NUMBER the value is written as a DWORD; the buffer size is counted in
  // wchar_t units, which makes it 2.
  if (::GetLocaleInfoW(lcid, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&page), sizeof page / sizeof(wchar_t)) == 0) {
    return 0;
  }
  return page;
}

}  // namespace platform
