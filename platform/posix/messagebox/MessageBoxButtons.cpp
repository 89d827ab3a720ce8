/*
 * Finds which of six fixed button sets a style's button bits name and wraps it as
 * MessageBoxButtons, which only points into the static tables below and owns nothing. The desktop
 * dialog, the terminal prompt and standard error all read the same set, so labels, keys and
 * answers agree. From that set, Enter's default, the Escape answer and the answer on dismissal are
 * derived, and typed text is matched back to a button.
 */
#include "platform/posix/messagebox/MessageBoxButtons.h"

#include "platform/AsciiCase.h"
#include "platform/MessageBoxStyle.h"

namespace platform {
namespace {

// Windows gives OK and Cancel no mnemonic; a letter is still needed to type
// them at the terminal, and each letter names one button of every set.
constexpr MessageBoxButton kOk{"OK", 'O', kIdOk};
constexpr MessageBoxButton kCancel{"Cancel", 'C', kIdCancel};
constexpr MessageBoxButton kAbort{"Abort", 'A', kIdAbort};
constexpr MessageBoxButton kRetry{"Retry", 'R', kIdRetry};
constexpr MessageBoxButton kIgnore{"Ignore", 'I', kIdIgnore};
constexpr MessageBoxButton kYes{"Yes", 'Y', kIdYes};
constexpr MessageBoxButton kNo{"No", 'N', kIdNo};

// Only the first count entries of buttons are used; the rest stay null.
struct ButtonSet {
  unsigned bits;
  const MessageBoxButton* buttons[3];
  std::size_t count;
};

constexpr ButtonSet kButtonSets[] = {
    {kButtonsOk, {&kOk}, 1},
    {kButtonsOkCancel, {&kOk, &kCancel}, 2},
    {kButtonsAbortRetryIgnore, {&kAbort, &kRetry, &kIgnore}, 3},
    {kButtonsYesNoCancel, {&kYes, &kNo, &kCancel}, 3},
    {kButtonsYesNo, {&kYes, &kNo}, 2},
    {kButtonsRetryCancel, {&kRetry, &kCancel}, 2},
};

const ButtonSet& SetOfStyle(unsigned style) {
  for (const ButtonSet& set : kButtonSets) {
    if (set.bits == (style & kButtonsMask)) return set;
  }
  // Button bits that name no set fall back to OK alone.
  return kButtonSets[0];
}

// Strips only spaces and tabs, so "  yes\t" becomes "yes" and an all-blank text becomes "".
std::string Trimmed(const std::string& text) {
  const char* const kBlanks = " \t";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

}  // namespace

MessageBoxButtons::MessageBoxButtons(unsigned style) {
  const ButtonSet& set = SetOfStyle(style);
  m_buttons = set.buttons;
  m_count = set.count;
  // Dividing by kDefaultButton2 turns the default bits into a button index; an index at or past
  // the count falls back to the first button.
  std::size_t named = (style & kDefaultButtonMask) / kDefaultButton2;
  m_default = named < m_count ? named : 0;
}

const MessageBoxButton& MessageBoxButtons::Default() const { return *m_buttons[m_default]; }

std::optional<int> MessageBoxButtons::EscapeAnswer() const {
  for (std::size_t i = 0; i < m_count; ++i) {
    // Cancel wins wherever it stands, so Yes/No/Cancel answers Cancel.
    if (m_buttons[i]->answer == kIdCancel) return kIdCancel;
  }
  if (m_count == 1 && m_buttons[0]->answer == kIdOk) return kIdOk;
  return std::nullopt;
}

// Yes/No has no Escape answer, so dismissing it gives the default button's answer.
int MessageBoxButtons::DismissedAnswer() const { return EscapeAnswer().value_or(Default().answer); }

const MessageBoxButton* MessageBoxButtons::Named(const std::string& text) const {
  std::string name = AsciiLowered(Trimmed(text));
  for (std::size_t i = 0; i < m_count; ++i) {
    const MessageBoxButton& button = *m_buttons[i];
    // A single letter is matched against the key and anything else against the label, so "y" and
    // "YES" both pick Yes.
    bool isKey = name.size() == 1 && AsciiUpper(name[0]) == button.key;
    if (isKey || name == AsciiLowered(button.label)) return &button;
  }
  return nullptr;
}

std::string MessageBoxButtons::Row() const {
  std::string row;
  for (std::size_t i = 0; i < m_count; ++i) {
    if (i > 0) row += "  ";
    row += std::string("[ ") + m_buttons[i]->label + " ]";
  }
  return row;
}

std::string TerminalPrompt(unsigned style) {
  MessageBoxButtons buttons(style);
  std::string prompt = buttons.Row() + "  ";
  if (buttons.Count() == 1) return prompt + "Press Enter";
  prompt += "Type ";
  for (std::size_t i = 0; i < buttons.Count(); ++i) {
    // For Yes/No/Cancel this gives "Type Y, N or C".
    if (i > 0) prompt += i + 1 == buttons.Count() ? " or " : ", ";
    prompt += buttons[i].key;
  }
  return prompt + " and press Enter (Enter alone: " + buttons.Default().label + ")";
}

}  // namespace platform
