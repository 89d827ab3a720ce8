// The WOW64 test in its two steps, so that each can be given what Windows
// does not readily give: a kernel32 without the function, a failing call.
#ifndef TELLAN_PLATFORM_WIN32_WOW64_H
#define TELLAN_PLATFORM_WIN32_WOW64_H

#include "platform/Private.h"

#include <windows.h>

namespace platform {

typedef BOOL(WINAPI* IsWow64ProcessFn)(HANDLE process, PBOOL wow64);

// IsWow64Process of the module, or null where the module or the function is
// missing (systems older than WOW64 itself).
IsWow64ProcessFn LookUpIsWow64Process(HMODULE kernel32);

// Whether the process runs under WOW64 by the function's answer; false when
// there is no function or the call fails.
bool RunsUnderWow64(IsWow64ProcessFn isWow64Process, HANDLE process);

}  // namespace platform

#endif
