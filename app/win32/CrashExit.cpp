#include "app/win32/CrashExit.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>

#include "app/FatalErrorExit.h"
#include "handoff/HandOff.h"

namespace {

// After a fault nothing of the process can be trusted, not even what
// ExitProcess would run (the DLLs' detach code, the C runtime's exit
// handlers): the library is closed and the process ends at once.
LONG WINAPI EndRunAfterCrash(EXCEPTION_POINTERS* exception) {
  (void)exception;
  handoff::CloseLibraryIfOpen();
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
