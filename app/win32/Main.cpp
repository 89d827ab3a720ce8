// The entry point of the GUI program: the parameters as the C runtime split
// the command line.
#include <windows.h>

#include <cstdlib>

#include "app/FatalErrorExit.h"
#include "app/win32/CrashExit.h"
#include "framework/WinApp.h"

namespace {

// VSLIB.dll is imported when the program is loaded, so the loader finds it
// before any code of ours runs: next to the program, in the system folders,
// the current folder or the PATH. Everything loaded later (COM's servers,
// the system's own DLLs) is looked for only next to the program and in the
// system folder, never in the current folder a planted DLL may lie in.
void KeepLaterLoadsOutOfTheCurrentFolder() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  HMODULE kernel32 = ::GetModuleHandleA("kernel32.dll");
  auto setDefault =
      kernel32 == nullptr
          ? nullptr
          : reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(
                ::GetProcAddress(kernel32, "SetDefaultDllDirectories")));
  // Windows 7 without its update KB2533623 has no such function; taking the
  // current folder out of the search is all it offers.
  if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
    (void)::SetDllDirectoryA("");
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  (void)hInstance;
  (void)hPrevInstance;
  (void)lpCmdLine;
  (void)nCmdShow;
  KeepLaterLoadsOutOfTheCurrentFolder();
  InstallFatalErrorExit();
  InstallCrashExit();
  return AfxWinMain(__argc, __argv);
}
