/*
 * Loads product settings into the registry for a run under Wine and removes them afterwards.
 * ImportedSettings first clears the ORDEX tree under HKLM\Software, then writes each part's store
 * text to a .reg file in the sandbox and imports it with reg.exe into each view the part names.
 * Its destructor clears the same tree in both views. RunTool starts each command with no window
 * and its standard handles on NUL.
 */
#include "WineSettings.h"

#include <windows.h>

namespace winrun {
namespace {

REGSAM ViewFlag(RegistryView view) {
  // Any value other than k32Bit selects the 64-bit view.
  return view == RegistryView::k32Bit ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

}  // namespace

const char* ViewName(RegistryView view) {
  return view == RegistryView::k32Bit ? "32-bit" : "64-bit";
}

long RunTool(const std::string& commandLine) {
  // The NUL handle is inheritable so that the child, started with inheritance on, gets it as all
  // three standard handles.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul =
      ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into its command-line buffer, so it gets a writable copy.
  std::string line = commandLine;
  BOOL started = ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, nullptr, &startup, &process);
  ::CloseHandle(nul);
  // The result stays -1 if the child cannot start, runs past 60 seconds, or its exit code cannot
  // be read.
  if (!started) return -1;
  long result = -1;
  if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) result = static_cast<long>(code);
  } else {
    ::TerminateProcess(process.hProcess, 99);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return result;
}

bool KeyExistsIn(RegistryView view, const char* path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | ViewFlag(view), &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

void RemoveProductSettings() {
  for (RegistryView view : {RegistryView::k32Bit, RegistryView::k64Bit}) {
    HKEY software = nullptr;
    // A view whose Software key cannot be opened is skipped.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | ViewFlag(view),
                        &software) == ERROR_SUCCESS) {
      ::RegDeleteTreeA(software, "ORDEX");
      ::RegCloseKey(software);
    }
  }
}

ImportedSettings::ImportedSettings(const Sandbox& sandbox, const std::vector<Part>& parts) {
  RemoveProductSettings();
  int index = 0;
  for (const Part& part : parts) {
    // The counter is incremented first, so files are named settings-1.reg, settings-2.reg, and so
    // on.
    std::string file =
        sandbox.WriteFile("settings-" + std::to_string(++index) + ".reg", part.storeText);
    for (RegistryView view : part.views) {
      const std::string command =
          "reg.exe import \"" + file + "\" /reg:" + (view == RegistryView::k32Bit ? "32" : "64");
      // reg.exe answers 0 or 1. Any other status means that Wine ended the
      // start before reg.exe ran (once in a long while it does, within
      // milliseconds): that start says nothing of the settings, so it is
      // made again, at most twice; a refused import still fails at once.
      long result = RunTool(command);
      // For example, a first status of -1 leads to at most two more tries, and a status of 1 ends
      // the retries.
      for (int again = 0; again < 2 && result != 0 && result != 1; ++again)
        result = RunTool(command);
      // This keeps the first nonzero result, so it stays 0 only while every import has answered 0.
      if (m_importResult == 0) m_importResult = result;
    }
  }
}

// A single text is imported into both views.
ImportedSettings::ImportedSettings(const Sandbox& sandbox, const std::string& storeText)
    : ImportedSettings(sandbox, {{storeText, {RegistryView::k32Bit, RegistryView::k64Bit}}}) {}

ImportedSettings::~ImportedSettings() { RemoveProductSettings(); }

}  // namespace winrun
