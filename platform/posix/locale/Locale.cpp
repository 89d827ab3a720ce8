// The user's default locale identifier on Linux: the locale the environment
// names, mapped by ICU in the message-file module.
#include "platform/SystemServices.h"
#include "platform/posix/MessageFileModuleLoader.h"

namespace platform {

std::uint32_t SystemLocale::GetUserDefaultLCID() {
  const TellanMessageFileModule* module = MessageFileModule();
  return module != nullptr ? module->userDefaultLcid() : kLocaleCustomDefault;
}

}  // namespace platform
