// The icon bits of a message-box style, with the values MessageBoxA takes.
// This is their one definition: the framework's MB_ICON names on Linux are
// these (framework/afx.h), and the Windows build checks them against the
// system's (win32/MessageBox.cpp).
#ifndef TELLAN_PLATFORM_MESSAGEBOXSTYLE_H
#define TELLAN_PLATFORM_MESSAGEBOXSTYLE_H

namespace platform {

enum MessageBoxIcon : unsigned {
  kIconMask = 0xF0,
  kIconError = 0x10,
  kIconQuestion = 0x20,
  kIconWarning = 0x30,
  kIconInformation = 0x40,
};

}  // namespace platform

#endif
