// The kinds of message box on Linux, from the one a desktop user sees to the
// one nobody may read. SystemMessageBox (MessageBox.cpp) takes the first of
// kMessageBoxKinds that can be shown. Each shows the style's buttons
// (MessageBoxButtons.h) and answers with the button chosen.
// Each returns once the box is dismissed, or at once after a stop signal
// (process/StopSignals.h).
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEBOX_MESSAGEBOXKINDS_H
#define TELLAN_PLATFORM_POSIX_MESSAGEBOX_MESSAGEBOXKINDS_H

#include "platform/Private.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// A GTK dialog on the desktop session's display; nothing when there is no
// display, GTK cannot be loaded or cannot open the display.
std::optional<int> ShowDesktopMessageBox(const std::string& text, const std::string& caption,
                                         unsigned style);

// On the controlling terminal, waiting for the answer typed; nothing
// without one.
std::optional<int> ShowTerminalMessageBox(const std::string& text, const std::string& caption,
                                          unsigned style);

// Written to standard error; nobody can answer, so it does not wait and
// answers with the default button.
int ShowMessageOnStandardError(const std::string& text, const std::string& caption, unsigned style);

// One kind of box. Whether it can be shown here is found by trying: what the
// try finds (GTK on the display, the open terminal) is what the box is shown
// with, so show answers nothing when this kind cannot be shown, and the next
// kind is tried.
struct MessageBoxKind {
  const char* name;  // the value of TELLAN_MESSAGEBOX that asks for this kind
  std::optional<int> (*show)(const std::string& text, const std::string& caption, unsigned style);
};

// Every kind, in the order they are tried.
extern const MessageBoxKind kMessageBoxKinds[];
extern const std::size_t kMessageBoxKindCount;

// Tries the kind named `wanted` first, if one of `kinds` has that name
// (compared without regard to ASCII case), then the others in their order;
// answers with the first that can be shown, nothing when none can. An empty,
// null or unknown name leaves the order as it is: a box is shown all the same.
std::optional<int> ShowFirstKindThatCan(const MessageBoxKind* kinds, std::size_t count,
                                        const char* wanted, const std::string& text,
                                        const std::string& caption, unsigned style);

// What the boxes on text streams share (TextBoxOutput.cpp).
// The style's sign, e.g. "(X) " for the error icon, followed by the title.
std::string SignedHeading(const std::string& caption, unsigned style);

// Writes all of text unless the stream fails or a stop signal interrupts it.
void WriteAll(int fd, const std::string& text);

}  // namespace platform

#endif
