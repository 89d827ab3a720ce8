// A message-box style and the box's answers, with the values MessageBoxA
// takes and returns. This is their one definition: the framework's MB_ and ID
// names on Linux are these (framework/afx.h), and the Windows build checks
// them against the system's (win32/MessageBox.cpp).
#ifndef TELLAN_PLATFORM_MESSAGEBOXSTYLE_H
#define TELLAN_PLATFORM_MESSAGEBOXSTYLE_H

namespace platform {

// One type for all the bits, so that a style is written as the framework
// writes it (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2).
enum MessageBoxStyleBits : unsigned {
  // The buttons.
  kButtonsMask = 0x0F,
  kButtonsOk = 0x00,
  kButtonsOkCancel = 0x01,
  kButtonsAbortRetryIgnore = 0x02,
  kButtonsYesNoCancel = 0x03,
  kButtonsYesNo = 0x04,
  kButtonsRetryCancel = 0x05,
  // The icon.
  kIconMask = 0xF0,
  kIconError = 0x10,
  kIconQuestion = 0x20,
  kIconWarning = 0x30,
  kIconInformation = 0x40,
  // Which button is the default, counted from the first (left) one.
  kDefaultButtonMask = 0xF00,
  kDefaultButton1 = 0x000,
  kDefaultButton2 = 0x100,
  kDefaultButton3 = 0x200,
};

// What MessageBoxA returns: the button chosen.
enum MessageBoxAnswer : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

}  // namespace platform

#endif
