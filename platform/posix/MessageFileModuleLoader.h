// The message-file module as the program finds it: loaded at the first call,
// from the program's own library search path.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILEMODULELOADER_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILEMODULELOADER_H

#include "platform/Private.h"

#include "platform/posix/messagefile/MessageFileModule.h"

namespace platform {

// Null when the module is missing or of another version: the program then
// reads no message file and shows its built-in texts.
const TellanMessageFileModule* MessageFileModule();

}  // namespace platform

#endif
