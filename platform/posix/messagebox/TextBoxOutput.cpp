// What the boxes on text streams (the terminal, standard error) share.
#include <unistd.h>

#include <cerrno>

#include "platform/posix/messagebox/MessageBoxIcon.h"
#include "platform/posix/messagebox/MessageBoxKinds.h"
#include "platform/posix/process/StopSignals.h"

namespace platform {

std::string SignedHeading(const std::string& caption, unsigned style) {
  return IconLookOfStyle(style).sign + caption;
}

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
