#include <windows.h>

#include "platform/SystemServices.h"

namespace platform {

std::uint32_t SystemLocale::GetUserDefaultLCID() { return ::GetUserDefaultLCID(); }

}  // namespace platform
