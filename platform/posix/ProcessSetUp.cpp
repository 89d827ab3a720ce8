#include "platform/Services.h"
#include "platform/posix/StopSignals.h"
#include "platform/posix/UserLocale.h"

namespace platform {

void PrepareProcess() {
  InstallStopSignalHandlers();
  TakeUpUserLocaleOnFirstText();
}

}  // namespace platform
