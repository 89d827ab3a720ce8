/*
 * Prepares the process by running the heap, stop-signal and user-locale set-up steps, in that
 * order.
 */
#include "platform/Services.h"
#include "platform/posix/HeapSetUp.h"
#include "platform/posix/StopSignals.h"
#include "platform/posix/UserLocale.h"

namespace platform {

void PrepareProcess() {
  KeepLargeBlocksMapped();
  InstallStopSignalHandlers();
  TakeUpUserLocaleOnFirstText();
}

}  // namespace platform
