#include "app/win32/CrashExit.h"

#include <windows.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "EventMessages.h"
#include "app/FatalErrorExit.h"
#include "handoff/HandOff.h"
#include "settings/RunTrail.h"

static_assert(trail::kEventRunCompleted == TELLAN_EVENT_RUN_COMPLETED &&
                  trail::kEventCrash == TELLAN_EVENT_CRASH &&
                  trail::kEventListFailure == TELLAN_EVENT_LIST_FAILURE &&
                  trail::kEventLibraryFailure == TELLAN_EVENT_LIBRARY_FAILURE &&
                  trail::kEventSettingsFailure == TELLAN_EVENT_SETTINGS_FAILURE &&
                  trail::kEventMessageFileFailure == TELLAN_EVENT_MESSAGE_FILE_FAILURE,
              "the trail's event identifiers are those of the message table");

namespace {

// Set by the first fault: one that happens while its entry is written ends
// the process without a second attempt.
volatile LONG g_crashLogged = 0;

// More than a crash's entry takes, with its settings read.
constexpr std::size_t kEntryRoom = 64 * 1024;

// The crash's entry in the event log, as the LogLevel asks: Windows Error
// Reporting is off (InstallCrashExit), so this is the only record of it.
void LogCrash(const EXCEPTION_POINTERS* exception) noexcept {
  if (exception == nullptr || exception->ExceptionRecord == nullptr) return;
  // The entry is composed on the heap. A heap that serves nothing more (the
  // fault may have come from it) would make the entry a second fault inside
  // this filter, which Windows cannot end cleanly; the run then ends without it.
  void* room = std::malloc(kEntryRoom);
  if (room == nullptr) return;
  std::free(room);
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  const auto address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
  char path[MAX_PATH] = "";
  const char* name = "(no module)";
  std::uintptr_t offset = address;
  HMODULE module = nullptr;
  if (::GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(record.ExceptionAddress), &module)) {
    offset = address - reinterpret_cast<std::uintptr_t>(module);
    const DWORD length = ::GetModuleFileNameA(module, path, sizeof path);
    if (length > 0 && length < sizeof path) {
      const char* slash = std::strrchr(path, '\\');
      name = slash != nullptr ? slash + 1 : path;
    }
  }
  trail::NoteCrash(record.ExceptionCode, name, offset);
  trail::WriteRun();
}

// After a fault nothing of the process can be trusted, not even what
// ExitProcess would run (the DLLs' detach code, the C runtime's exit
// handlers): the library is closed and the process ends at once.
LONG WINAPI EndRunAfterCrash(EXCEPTION_POINTERS* exception) {
  handoff::CloseLibraryIfOpen();
  if (::InterlockedExchange(&g_crashLogged, 1) == 0) LogCrash(exception);
  ::TerminateProcess(::GetCurrentProcess(), 0);
  return EXCEPTION_EXECUTE_HANDLER;
}

void EndRunAfterAbort(int signal) {
  (void)signal;
  EndRunAfterFatalError();
}

// Runs when the loader has initialized the DLLs the program imports and
// before the program's entry point: the C runtime's start-up (copying the
// command line's arguments) can already fail.
void NTAPI InstallBeforeStartUp(PVOID module, DWORD reason, PVOID reserved) {
  (void)module;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) InstallCrashExit();
}

}  // namespace

// The C runtime calls the TLS callbacks between __xl_a and __xl_z in the
// order of their sections' names; "used" keeps the linker from dropping it.
// The pointer itself is const, so that it lies among the read-only data.
// NOLINTBEGIN(misc-misplaced-const)
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK tellan_crash_exit_callback = InstallBeforeStartUp;
// NOLINTEND(misc-misplaced-const)

void InstallCrashExit() {
  // Windows Error Reporting's dialog is for faults that reach no filter;
  // ours ends the process before one could, and critical errors (a drive
  // not ready) are the caller's to report.
  ::SetErrorMode(::SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::SetUnhandledExceptionFilter(EndRunAfterCrash);
  // abort() writes "abnormal program termination" as a box in a GUI
  // program unless told otherwise, then raises SIGABRT.
  // Neither the previous mode nor the previous handler is of use here, and
  // a handler that cannot be set leaves the crash filter to end the run.
  (void)_set_error_mode(_OUT_TO_STDERR);
  (void)std::signal(SIGABRT, EndRunAfterAbort);
}
