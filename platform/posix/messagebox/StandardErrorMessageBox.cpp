// The message box nobody may read: the text on standard error.
#include <unistd.h>

#include "platform/posix/messagebox/MessageBoxButtons.h"
#include "platform/posix/locale/UserLocale.h"
#include "platform/posix/messagebox/MessageBoxKinds.h"
#include "platform/posix/messagebox/TerminalText.h"

namespace platform {

// SIGPIPE is ignored (process/ProcessSetUp.cpp), so a closed standard error only
// makes the write fail.
int ShowMessageOnStandardError(const std::string& text, const std::string& caption,
                               unsigned style) {
  MessageBoxButtons buttons(style);
  const MessageBoxButton& answer = buttons.Default();
  std::string shown = SignedHeading(TextForTerminal(caption, ProcessCodeSet()), style) + "\n" +
                      TextForTerminal(text, ProcessCodeSet()) + "\n";
  // A reader of the log learns which choice the run went on with; with OK
  // alone there was none to make.
  if (buttons.Count() > 1)
    shown += buttons.Row() + "  Taken as the default: " + answer.label + "\n";
  WriteAll(STDERR_FILENO, shown);
  return answer.answer;
}

}  // namespace platform
