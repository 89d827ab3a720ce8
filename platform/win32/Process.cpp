#include "platform/win32/Wow64.h"

#include "platform/SystemServices.h"

namespace platform {

IsWow64ProcessFn LookUpIsWow64Process(HMODULE kernel32) {
  if (kernel32 == nullptr) return nullptr;
  // Only ever reached through the address looked up at run time, so that the
  // program still loads where the function is missing.
  return reinterpret_cast<IsWow64ProcessFn>(
      reinterpret_cast<void*>(::GetProcAddress(kernel32, "IsWow64Process")));
}

bool RunsUnderWow64(IsWow64ProcessFn isWow64Process, HANDLE process) {
  if (isWow64Process == nullptr) return false;
  BOOL wow64 = FALSE;
  return isWow64Process(process, &wow64) && wow64;
}

bool SystemProcess::RunsUnderWow64() {
  return platform::RunsUnderWow64(LookUpIsWow64Process(::GetModuleHandleA("kernel32")),
                                  ::GetCurrentProcess());
}

}  // namespace platform
