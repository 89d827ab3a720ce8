// The message box on Linux: the desktop when there is one, else the
// controlling terminal, else standard error.
#include "platform/SystemServices.h"
#include "platform/posix/messagebox/MessageBoxKinds.h"

namespace platform {

int SystemMessageBox::MessageBoxA(const char* text, const char* caption, unsigned style) {
  std::string body = text != nullptr ? text : "";
  std::string title = caption != nullptr ? caption : "";
  if (std::optional<int> answer = ShowDesktopMessageBox(body, title, style)) return *answer;
  if (std::optional<int> answer = ShowTerminalMessageBox(body, title, style)) return *answer;
  return ShowMessageOnStandardError(body, title, style);
}

}  // namespace platform
