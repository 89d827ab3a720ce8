// The code page in which the program's texts are made and shown on Windows.
#ifndef TELLAN_PLATFORM_WIN32_TEXTCODEPAGE_H
#define TELLAN_PLATFORM_WIN32_TEXTCODEPAGE_H

#include "platform/Private.h"

#include <windows.h>

#include <string>

namespace platform {

// The ANSI code page of the thread's locale (CP_THREAD_ACP), in which a user
// reads texts; UTF-8 where that locale has none (a Unicode-only locale, for
// which CP_THREAD_ACP would be the system's code page and every character of
// the user's script a '?'). Asked of the locale service, so that tests can
// give a locale without one.
UINT TextCodePage();

// A narrow text in TextCodePage() back to UTF-16; false when the conversion
// fails.
bool WideFromText(const char* text, std::wstring* wide);

}  // namespace platform

#endif
