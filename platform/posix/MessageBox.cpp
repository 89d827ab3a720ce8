// The message box on Linux: the desktop when there is one, else the
// controlling terminal, else standard error; and what the text boxes share.
#include <unistd.h>

#include <cerrno>

#include "platform/SystemServices.h"
#include "platform/posix/MessageBoxKinds.h"
#include "platform/posix/StopSignals.h"

namespace platform {
namespace {

constexpr int kIdOk = 1;

const char* IconSign(unsigned style) {
  switch (style & kIconMask) {
    case kIconError:
      return "(X) ";
    case kIconQuestion:
      return "(?) ";
    case kIconWarning:
      return "(!) ";
    case kIconInformation:
      return "(i) ";
    default:
      return "";
  }
}

}  // namespace

int SystemMessageBox::MessageBoxA(const char* text, const char* caption, unsigned style) {
  std::string body = text != nullptr ? text : "";
  std::string title = caption != nullptr ? caption : "";
  if (!ShowDesktopMessageBox(body, title, style) && !ShowTerminalMessageBox(body, title, style)) {
    ShowMessageOnStandardError(body, title, style);
  }
  return kIdOk;
}

// SIGPIPE is ignored (ProcessSetUp.cpp), so a closed standard error only
// makes the write fail.
void ShowMessageOnStandardError(const std::string& text, const std::string& caption, unsigned style) {
  WriteAll(STDERR_FILENO, SignedHeading(caption, style) + "\n" + text + "\n");
}

std::string SignedHeading(const std::string& caption, unsigned style) { return IconSign(style) + caption; }

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    // A terminal whose output is stopped (Ctrl-S) blocks the write; a stop
    // signal then gives it up.
    if (n < 0 && errno == EINTR && !StopRequested()) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace platform
