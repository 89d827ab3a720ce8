// The kinds of message box on Linux, from the one a desktop user sees to the
// one nobody may read. SystemMessageBox (MessageBox.cpp) takes the first that
// can be shown. Each shows the style's buttons (MessageBoxButtons.h) and
// answers with the button chosen.
// Each returns once the box is dismissed, or at once after a stop signal
// (process/StopSignals.h).
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEBOXKINDS_H
#define TELLAN_PLATFORM_POSIX_MESSAGEBOXKINDS_H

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

// What the boxes on text streams share (TextBoxOutput.cpp).
// The style's sign, e.g. "(X) " for the error icon, followed by the title.
std::string SignedHeading(const std::string& caption, unsigned style);

// Writes all of text unless the stream fails or a stop signal interrupts it.
void WriteAll(int fd, const std::string& text);

}  // namespace platform

#endif
