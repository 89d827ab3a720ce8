// The buttons of a message-box style on Linux and the answers they give: the
// one table that every kind of box reads (desktop, terminal, standard error).
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEBOX_MESSAGEBOXBUTTONS_H
#define TELLAN_PLATFORM_POSIX_MESSAGEBOX_MESSAGEBOXBUTTONS_H

#include "platform/Private.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

struct MessageBoxButton {
  const char* label;  // as shown, in English
  char key;           // the letter typed at the terminal; the desktop's mnemonic
  int answer;         // MessageBoxAnswer
};

// The buttons of one style, left to right as Windows shows them. Button bits
// that name no set of the table (6 and up) show the OK button alone.
class MessageBoxButtons {
 public:
  explicit MessageBoxButtons(unsigned style);

  std::size_t Count() const { return m_count; }
  const MessageBoxButton& operator[](std::size_t index) const { return *m_buttons[index]; }

  // The button Enter chooses; the first one when the style names a default
  // beyond the last button.
  const MessageBoxButton& Default() const;

  // What Escape and closing the window answer: Cancel where the style has
  // it, OK for the OK button alone; nothing otherwise (Yes/No and
  // Abort/Retry/Ignore can only be answered by a button), as on Windows.
  std::optional<int> EscapeAnswer() const;

  // What a waiting box answers when it is dismissed without a button (the
  // end of the terminal's input, the terminal going away, a stop signal):
  // the Escape answer where there is one, else the default button.
  int DismissedAnswer() const;

  // The button whose key or label the text names, ignoring letter case and
  // surrounding blanks; null for none.
  const MessageBoxButton* Named(const std::string& text) const;

  // The buttons as a box on a text stream shows them: "[ Yes ]  [ No ]".
  std::string Row() const;

 private:
  const MessageBoxButton* const* m_buttons;
  std::size_t m_count;
  std::size_t m_default;
};

// The last line of a box on the terminal, without its line feed: the
// buttons and how to answer. For the OK button alone "[ OK ]  Press Enter".
std::string TerminalPrompt(unsigned style);

}  // namespace platform

#endif
