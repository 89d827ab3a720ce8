// The GTK dialog of a desktop message box, made once for both of its uses:
// the box a user answers (DesktopMessageBox.cpp) and its picture for the
// translators' checker (DesktopBoxPicture.cpp), so that the picture shows
// the very box, texts and buttons a user gets.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEBOX_DESKTOPDIALOG_H
#define TELLAN_PLATFORM_POSIX_MESSAGEBOX_DESKTOPDIALOG_H

#include "platform/Private.h"

#include <string>

#include "platform/posix/messagebox/GtkEntryPoints.h"
#include "platform/posix/messagebox/MessageBoxButtons.h"

namespace platform {

// A new, hidden dialog with the style's icon and buttons, the text and the
// title (narrow, in the locale's code set); null when GTK makes none.
void* NewDesktopDialog(const gtk::EntryPoints& gtk, const std::string& text,
                       const std::string& caption, unsigned style,
                       const MessageBoxButtons& buttons);

}  // namespace platform

#endif
