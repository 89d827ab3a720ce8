/*
 * Maps a style's icon bits to one of five looks: the sign for text streams, GTK's message type and
 * GTK's icon name. Any other icon value gets the plain look, with no sign and no GTK icon. The
 * looks are function-local statics, so returned references stay valid.
 */
#include "platform/posix/messagebox/MessageBoxIcon.h"

#include "platform/MessageBoxStyle.h"
#include "platform/posix/messagebox/GtkEntryPoints.h"

namespace platform {

const MessageBoxIconLook& IconLookOfStyle(unsigned style) {
  static const MessageBoxIconLook kError{"(X) ", gtk::kMessageError, "dialog-error"};
  static const MessageBoxIconLook kQuestion{"(?) ", gtk::kMessageQuestion, "dialog-question"};
  static const MessageBoxIconLook kWarning{"(!) ", gtk::kMessageWarning, "dialog-warning"};
  static const MessageBoxIconLook kInformation{"(i) ", gtk::kMessageInfo, "dialog-information"};
  static const MessageBoxIconLook kNone{"", gtk::kMessageOther, nullptr};
  switch (style & kIconMask) {
    case kIconError:
      return kError;
    case kIconQuestion:
      return kQuestion;
    case kIconWarning:
      return kWarning;
    case kIconInformation:
      return kInformation;
    default:
      return kNone;
  }
}

}  // namespace platform
