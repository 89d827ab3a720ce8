/*
 * Picks the code page for the program's narrow texts and converts such a text back to UTF-16.
 */
#include "platform/win32/TextCodePage.h"

#include "platform/Services.h"

namespace platform {

UINT TextCodePage() {
  return GetServices().locale->AnsiCodePage(::GetThreadLocale()) == 0 ? CP_UTF8 : CP_THREAD_ACP;
}

bool WideFromText(const char* text, std::wstring* wide) {
  if (*text == '\0') {
    wide->clear();
    return true;
  }
  const UINT codePage = TextCodePage();
  int needed = ::MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (needed <= 0) return false;
  wide->assign(static_cast<std::size_t>(needed), L'\0');
  if (::MultiByteToWideChar(codePage, 0, text, -1, &(*wide)[0], needed) != needed) return false;
  // The -1 length makes needed count the terminator, so one fewer keeps just the text: "ab" gives
  // 3, resized to 2.
  wide->resize(static_cast<std::size_t>(needed - 1));
  return true;
}

}  // namespace platform
