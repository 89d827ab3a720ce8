// The Linux MessageBoxA on a terminal and on standard error: every set of
// buttons, the answer each way of answering gives, and the box the program
// itself shows (0x10) as it always was. Each box runs in a child process of
// its own, with no display, so that it takes the terminal or standard error.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "framework/afx.h"
#include "platform/SystemServices.h"
#include "platform/posix/messagebox/MessageBoxButtons.h"
#include "platform/posix/messagebox/TerminalText.h"
#include "platform/posix/process/StopSignals.h"

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(30);

// In the child: the box, and its answer as the exit status. `wanted` is
// TELLAN_MESSAGEBOX, unset when null.
[[noreturn]] void ShowBoxAndExit(unsigned style, const char* wanted) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (wanted != nullptr) {
    setenv("TELLAN_MESSAGEBOX", wanted, 1);
  } else {
    unsetenv("TELLAN_MESSAGEBOX");
  }
  platform::InstallStopSignalHandlers();
  _exit(platform::SystemMessageBox().MessageBoxA("Text", "Title", style));
}

int AnswerOf(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WithoutCarriageReturns(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

struct TerminalRun {
  int answer;
  std::string shown;  // the terminal's output, line feeds only
};

// Shows the box on a terminal of its own; once the prompt is shown, types
// `typed` (Enter is "\r", Ctrl-D "\x04") or, with a signal, sends it.
TerminalRun RunOnTerminal(unsigned style, const std::string& typed, int stopSignal = 0,
                          const char* wanted = nullptr) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) ShowBoxAndExit(style, wanted);

  const std::string prompt = platform::TerminalPrompt(style) + "\n";
  std::string shown;
  bool answered = false;
  auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[1024];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO: the box has ended
    shown += WithoutCarriageReturns(std::string(buffer, static_cast<std::size_t>(got)));
    if (!answered && shown.find(prompt) != std::string::npos) {
      answered = true;
      if (stopSignal != 0) {
        kill(pid, stopSignal);
      } else if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        break;
      }
    }
  }
  if (!answered) kill(pid, SIGKILL);
  TerminalRun run{AnswerOf(pid), shown};
  close(master);
  return run;
}

struct StandardErrorRun {
  int answer;
  std::string errorOutput;
};

// Shows the box with no terminal and standard error on a pipe.
StandardErrorRun RunWithoutTerminal(unsigned style) {
  int errPipe[2];
  if (pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();  // no controlling terminal
    dup2(errPipe[1], STDERR_FILENO);
    close(errPipe[0]);
    ShowBoxAndExit(style, nullptr);
  }
  close(errPipe[1]);
  std::string output;
  char buffer[1024];
  for (ssize_t got; (got = read(errPipe[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(errPipe[0]);
  return {AnswerOf(pid), output};
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

const char kEnter[] = "\r";
const char kEscape[] = "\x1b\r";  // Escape, then Enter: the terminal passes a line on
const char kEndOfInput[] = "\x04";

struct TerminalCase {
  const char* what;
  unsigned style;
  const char* typed;
  int answer;
  int prompts;  // 2: the first line named no button and was asked again
};

TEST(PosixMessageBox, TerminalAnswersWithTheButtonChosen) {
  const TerminalCase cases[] = {
      {"OK: Enter", MB_OK, kEnter, IDOK, 1},
      {"OK: any line", MB_OK, "no\r", IDOK, 1},
      {"OK: Escape", MB_OK, kEscape, IDOK, 1},
      {"OK: end of input", MB_OK, kEndOfInput, IDOK, 1},
      {"OK/Cancel: Enter", MB_OKCANCEL, kEnter, IDOK, 1},
      {"OK/Cancel: C", MB_OKCANCEL, "c\r", IDCANCEL, 1},
      {"OK/Cancel: Enter, default 2", MB_OKCANCEL | MB_DEFBUTTON2, kEnter, IDCANCEL, 1},
      {"OK/Cancel: Escape", MB_OKCANCEL, kEscape, IDCANCEL, 1},
      {"OK/Cancel: end of input", MB_OKCANCEL, kEndOfInput, IDCANCEL, 1},
      {"Abort/Retry/Ignore: A", MB_ABORTRETRYIGNORE, "A\r", IDABORT, 1},
      {"Abort/Retry/Ignore: R", MB_ABORTRETRYIGNORE, "r\r", IDRETRY, 1},
      {"Abort/Retry/Ignore: the name, blanks around", MB_ABORTRETRYIGNORE, "  IGNORE \r", IDIGNORE,
       1},
      {"Abort/Retry/Ignore: Escape does nothing", MB_ABORTRETRYIGNORE, "\x1b\rr\r", IDRETRY, 2},
      {"Abort/Retry/Ignore: end of input, default 3", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
       kEndOfInput, IDIGNORE, 1},
      {"Yes/No/Cancel: Y", MB_YESNOCANCEL | MB_ICONQUESTION, "y\r", IDYES, 1},
      {"Yes/No/Cancel: N", MB_YESNOCANCEL, "n\r", IDNO, 1},
      {"Yes/No/Cancel: Enter, default 3", MB_YESNOCANCEL | MB_DEFBUTTON3, kEnter, IDCANCEL, 1},
      {"Yes/No/Cancel: Escape", MB_YESNOCANCEL, kEscape, IDCANCEL, 1},
      {"Yes/No/Cancel: end of input", MB_YESNOCANCEL, kEndOfInput, IDCANCEL, 1},
      {"Yes/No: the name", MB_YESNO, "No\r", IDNO, 1},
      {"Yes/No: another word asks again", MB_YESNO, "maybe\ry\r", IDYES, 2},
      {"Yes/No: Escape does nothing", MB_YESNO | MB_DEFBUTTON2, "\x1b\r\r", IDNO, 2},
      {"Yes/No: end of input gives the default", MB_YESNO | MB_DEFBUTTON2, kEndOfInput, IDNO, 1},
      {"Yes/No: a default beyond the buttons is the first", MB_YESNO | MB_DEFBUTTON3, kEnter, IDYES,
       1},
      {"Retry/Cancel: Enter", MB_RETRYCANCEL | MB_ICONEXCLAMATION, kEnter, IDRETRY, 1},
      {"Retry/Cancel: end of input", MB_RETRYCANCEL, kEndOfInput, IDCANCEL, 1},
      {"button bits of no set: OK alone", 0x07, "x\r", IDOK, 1},
  };
  for (const TerminalCase& c : cases) {
    TerminalRun run = RunOnTerminal(c.style, c.typed);
    EXPECT_EQ(run.answer, c.answer) << c.what << ", shown:\n" << run.shown;
    EXPECT_EQ(Count(run.shown, platform::TerminalPrompt(c.style) + "\n"), c.prompts) << c.what;
  }
}

TEST(PosixMessageBox, StopSignalDismissesTheTerminalBoxAsEscapeOrWithTheDefault) {
  const struct {
    unsigned style;
    int answer;
  } cases[] = {{MB_OK, IDOK}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO | MB_DEFBUTTON2, IDNO}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunOnTerminal(c.style, "", SIGTERM).answer, c.answer) << c.style;
  }
}

TEST(PosixMessageBox, TerminalShowsTheStyleButtons) {
  // What the program's own box (0x10) has always shown.
  EXPECT_EQ(platform::TerminalPrompt(MB_ICONERROR | MB_OK), "[ OK ]  Press Enter");
  TerminalRun run = RunOnTerminal(MB_ICONERROR | MB_OK, kEnter);
  EXPECT_EQ(run.shown.substr(0, run.shown.find("\n\n[ OK ]") + 1),
            "\n(X) Title\n---------\nText\n");

  EXPECT_EQ(platform::TerminalPrompt(MB_YESNOCANCEL | MB_DEFBUTTON2),
            "[ Yes ]  [ No ]  [ Cancel ]  Type Y, N or C and press Enter (Enter alone: No)");
  EXPECT_EQ(
      platform::TerminalPrompt(MB_ABORTRETRYIGNORE),
      "[ Abort ]  [ Retry ]  [ Ignore ]  Type A, R or I and press Enter (Enter alone: Abort)");
  EXPECT_EQ(platform::TerminalPrompt(MB_OKCANCEL),
            "[ OK ]  [ Cancel ]  Type O or C and press Enter (Enter alone: OK)");
  EXPECT_EQ(platform::TerminalPrompt(MB_RETRYCANCEL | MB_DEFBUTTON2),
            "[ Retry ]  [ Cancel ]  Type R or C and press Enter (Enter alone: Cancel)");
}

TEST(PosixMessageBox, TellanMessageBoxAsksForAKindFirst) {
  // On a terminal of its own, which standard error also writes to: the box
  // on standard error is told by its missing rule and prompt, and by not
  // waiting for Enter.
  const char kOnTerminal[] = "\n(X) Title\n---------\nText\n\n[ OK ]  Press Enter\n";
  const char kOnStandardError[] = "(X) Title\nText\n";
  const struct {
    const char* wanted;
    const char* shown;
  } cases[] = {
      {"stderr", kOnStandardError},
      {"STDERR", kOnStandardError},
      {"terminal", kOnTerminal},
      // No display: the usual order goes on to the terminal.
      {"desktop", kOnTerminal},
      {"unknown", kOnTerminal},
      {"", kOnTerminal},
  };
  for (const auto& c : cases) {
    TerminalRun run = RunOnTerminal(MB_ICONERROR | MB_OK, kEnter, 0, c.wanted);
    EXPECT_EQ(run.answer, IDOK) << c.wanted;
    // The terminal echoes the Enter typed after the prompt.
    EXPECT_EQ(run.shown.substr(0, std::string(c.shown).size()), c.shown) << c.wanted;
    EXPECT_EQ(Count(run.shown, "Press Enter"), c.shown == kOnTerminal ? 1 : 0) << c.wanted;
  }
}

TEST(PosixMessageBox, StandardErrorAnswersWithTheDefaultButton) {
  const struct {
    unsigned style;
    int answer;
    const char* shown;
  } cases[] = {
      // The program's own box, as it always was: no line of buttons.
      {MB_ICONERROR | MB_OK, IDOK, "(X) Title\nText\n"},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL,
       "Title\nText\n[ OK ]  [ Cancel ]  Taken as the default: Cancel\n"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE,
       "Title\nText\n[ Abort ]  [ Retry ]  [ Ignore ]  Taken as the default: Ignore\n"},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES,
       "(?) Title\nText\n[ Yes ]  [ No ]  [ Cancel ]  Taken as the default: Yes\n"},
      {MB_YESNO | MB_DEFBUTTON2, IDNO, "Title\nText\n[ Yes ]  [ No ]  Taken as the default: No\n"},
      {MB_RETRYCANCEL, IDRETRY,
       "Title\nText\n[ Retry ]  [ Cancel ]  Taken as the default: Retry\n"},
  };
  for (const auto& c : cases) {
    StandardErrorRun run = RunWithoutTerminal(c.style);
    EXPECT_EQ(run.answer, c.answer) << c.shown;
    EXPECT_EQ(run.errorOutput, c.shown);
  }
}

// What a terminal would act on, from a message file's text: shown as
// <U+XXXX>, in the UTF-8 and the 8-bit code sets alike; everything else, and
// the bytes of multibyte characters that merely look like controls, as it is.
TEST(TerminalText, ControlsAndBidiOverridesAreShownNotSent) {
  const struct {
    const char* codeSet;
    std::string text;
    std::string shown;
  } cases[] = {
      {"UTF-8", "Zeile 1\n\tZeile 2 \xC3\xA9\xE2\x82\xAC",
       "Zeile 1\n\tZeile 2 \xC3\xA9\xE2\x82\xAC"},
      {"UTF-8",
       "a\xC2\x9B"
       "2Jb\xC2\x9D"
       "0;t\xC2\x9C"
       "c",
       "a<U+009B>2Jb<U+009D>0;t<U+009C>c"},
      {"UTF-8", "x\x7F\x1B[2J\ry", "x<U+007F><U+001B>[2J<U+000D>y"},
      {"UTF-8",
       "abc\xE2\x80\xAE"
       "fed\xE2\x81\xA6"
       "g",
       "abc<U+202E>fed<U+2066>g"},
      // Right-to-left marks are kept: translations need them, and they
      // reorder nothing around them.
      {"UTF-8",
       "\xE2\x80\x8F"
       "a",
       "\xE2\x80\x8F"
       "a"},
      {"ISO-8859-1",
       "a\x9B"
       "2J\x9D"
       "0;t\x9C\xE9\x7F",
       "a<U+009B>2J<U+009D>0;t<U+009C>\xE9<U+007F>"},
      {"KOI8-R", "\xF0\xD2\xC9\x9B", "\xF0\xD2\xC9\x9B"},  // 0x9B is a letter in KOI8-R
      {"SHIFT_JIS", "\x8E\x9B\x1B", "\x8E\x9B<U+001B>"},   // 0x9B as a trail byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codeSet) + ": " + c.text);
    EXPECT_EQ(platform::TextForTerminal(c.text, c.codeSet), c.shown);
  }
}

}  // namespace
