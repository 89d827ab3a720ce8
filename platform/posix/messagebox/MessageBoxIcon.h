// How every kind of box on Linux shows the icon of a message-box style: the
// one mapping from the style's icon bits.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEBOX_MESSAGEBOXICON_H
#define TELLAN_PLATFORM_POSIX_MESSAGEBOX_MESSAGEBOXICON_H

#include "platform/Private.h"

namespace platform {

struct MessageBoxIconLook {
  const char* sign;         // before the title of a box on a text stream; "" for none
  int gtkMessageType;       // gtk::MessageType
  const char* gtkIconName;  // null: no icon
};

const MessageBoxIconLook& IconLookOfStyle(unsigned style);

}  // namespace platform

#endif
