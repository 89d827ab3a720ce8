/*
 * Holds the built-in message rows and decides which message keys a box shows.
 */
#include "messages/BuiltInMessages.h"

#include <cstring>

#include "res/resource.h"

// Keep the null-key row last: iteration stops at the first null key, so rows placed after it are
// never visited.
const BuiltInMessage g_builtInMessages[] = {
    {"MsgBoxTitle", IDS_MSG_TITLE},
    {"MsgBoxOK", IDS_MSG_OK},
    {"ErrVSTNoSupportFile", IDS_MSG_NO_SUPPORT_FILE},
    {"ErrVSTIncNoSupportFile", IDS_MSG_INC_NO_SUPPORT_FILE},
    {"ErrVSTCreateLib", IDS_MSG_CREATE_LIB},
    {nullptr, -1},
};

bool IsShownMessageKey(const char* key) {
  // A null key is not shown; every other key except MsgBoxOK is, even one absent from this table.
  return key != nullptr && std::strcmp(key, "MsgBoxOK") != 0;
}
