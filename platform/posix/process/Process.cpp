/*
 * On POSIX the process never counts as running under WOW64.
 */
#include "platform/SystemServices.h"

namespace platform {

bool SystemProcess::RunsUnderWow64() { return false; }

}  // namespace platform
