// Message boxes on the controlling terminal.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/posix/messagebox/MessageBoxButtons.h"
#include "platform/posix/locale/UserLocale.h"
#include "platform/posix/messagebox/MessageBoxKinds.h"
#include "platform/posix/messagebox/TerminalText.h"
#include "platform/posix/process/StopSignals.h"

namespace platform {
namespace {

// An answer is a letter or a button's name; what goes beyond this is not
// kept, and names no button.
constexpr std::size_t kLongestAnswer = 32;

// Reads the line typed up to Enter. False at the end of the input, when the
// terminal goes away or a stop signal arrives: nobody answers any more.
bool ReadLine(int tty, std::string* line) {
  line->clear();
  StopSignalsHeld held;
  while (!StopRequested()) {
    pollfd ready{tty, POLLIN, 0};
    if (PollOrStop(&ready, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    char c;
    ssize_t n = read(tty, &c, 1);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return false;
    if (c == '\n' || c == '\r') return true;
    if (line->size() <= kLongestAnswer) line->push_back(c);
  }
  return false;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Escape typed alone: the terminal shows it as ^[ and passes it on with the line.
bool IsEscape(const std::string& line) {
  std::size_t escape = line.find('\x1b');
  return escape != std::string::npos && IsBlank(line.substr(0, escape)) &&
         IsBlank(line.substr(escape + 1));
}

// Waits for the answer. Enter alone chooses the default button, a button's
// letter or name that button, Escape what Escape answers in the style; with
// OK alone any line is OK. Anything else asks again.
int WaitForAnswer(int tty, unsigned style) {
  MessageBoxButtons buttons(style);
  // Non-blocking reads: with the stop signals held back, a read that blocked
  // could not be interrupted; only PollOrStop waits.
  int flags = fcntl(tty, F_GETFL);
  if (flags < 0 || fcntl(tty, F_SETFL, flags | O_NONBLOCK) < 0) return buttons.DismissedAnswer();
  for (std::string line;;) {
    if (!ReadLine(tty, &line)) return buttons.DismissedAnswer();
    if (buttons.Count() == 1 || IsBlank(line)) return buttons.Default().answer;
    if (IsEscape(line) && buttons.EscapeAnswer()) return *buttons.EscapeAnswer();
    if (const MessageBoxButton* chosen = buttons.Named(line)) return chosen->answer;
    WriteAll(tty, TerminalPrompt(style) + "\n");
  }
}

}  // namespace

std::optional<int> ShowTerminalMessageBox(const std::string& text, const std::string& caption,
                                          unsigned style) {
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return std::nullopt;
  std::string heading = SignedHeading(TextForTerminal(caption, ProcessCodeSet()), style);
  std::string rule(heading.size() < 8 ? 8 : heading.size(), '-');
  WriteAll(tty, "\n" + heading + "\n" + rule + "\n" + TextForTerminal(text, ProcessCodeSet()) +
                    "\n\n" + TerminalPrompt(style) + "\n");
  int answer = WaitForAnswer(tty, style);
  close(tty);
  return answer;
}

}  // namespace platform
