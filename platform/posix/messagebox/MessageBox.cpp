// The message box on Linux: the desktop when there is one, else the
// controlling terminal, else standard error, unless TELLAN_MESSAGEBOX asks
// for one of them first.
#include <cstdlib>
#include <iterator>

#include "platform/AsciiCase.h"
#include "platform/SystemServices.h"
#include "platform/posix/messagebox/MessageBoxButtons.h"
#include "platform/posix/messagebox/MessageBoxKinds.h"

namespace platform {
namespace {

// Standard error can always be written to, or its failure ignored.
std::optional<int> ShowOnStandardError(const std::string& text, const std::string& caption,
                                       unsigned style) {
  return ShowMessageOnStandardError(text, caption, style);
}

}  // namespace

const MessageBoxKind kMessageBoxKinds[] = {
    {"desktop", &ShowDesktopMessageBox},
    {"terminal", &ShowTerminalMessageBox},
    {"stderr", &ShowOnStandardError},
};
const std::size_t kMessageBoxKindCount = std::size(kMessageBoxKinds);

std::optional<int> ShowFirstKindThatCan(const MessageBoxKind* kinds, std::size_t count,
                                        const char* wanted, const std::string& text,
                                        const std::string& caption, unsigned style) {
  // The name only picks one of the kinds above; it is never used otherwise.
  const std::string name = wanted != nullptr ? AsciiLowered(wanted) : std::string();
  const MessageBoxKind* first = nullptr;
  for (std::size_t i = 0; i < count && !name.empty(); ++i) {
    if (name == kinds[i].name) first = &kinds[i];
  }
  if (first != nullptr) {
    if (std::optional<int> answer = first->show(text, caption, style)) return answer;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (&kinds[i] == first) continue;
    if (std::optional<int> answer = kinds[i].show(text, caption, style)) return answer;
  }
  return std::nullopt;
}

int SystemMessageBox::MessageBoxA(const char* text, const char* caption, unsigned style) {
  std::string body = text != nullptr ? text : "";
  std::string title = caption != nullptr ? caption : "";
  // Standard error always shows, so the box counts as dismissed only if the
  // table ever lost it.
  return ShowFirstKindThatCan(kMessageBoxKinds, kMessageBoxKindCount,
                              std::getenv("TELLAN_MESSAGEBOX"), body, title, style)
      .value_or(MessageBoxButtons(style).DismissedAnswer());
}

}  // namespace platform
