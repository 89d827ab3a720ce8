/*
 * Prepares the process in order: keeps large blocks mapped, installs stop-signal handlers, then
 * arranges user-locale take-up.
 */
#include "platform/Services.h"
#include "platform/posix/process/HeapSetUp.h"
#include "platform/posix/process/StopSignals.h"
#include "platform/posix/locale/UserLocale.h"

namespace platform {

void PrepareProcess() {
  KeepLargeBlocksMapped();
  InstallStopSignalHandlers();
  TakeUpUserLocaleOnFirstText();
}

}  // namespace platform
