#include <windows.h>

#include "platform/SystemServices.h"

namespace platform {

static_assert(kIconMask == MB_ICONMASK && kIconError == MB_ICONERROR &&
                  kIconQuestion == MB_ICONQUESTION && kIconWarning == MB_ICONWARNING &&
                  kIconInformation == MB_ICONINFORMATION,
              "the style's icon bits are the system's");
static_assert(kButtonsMask == MB_TYPEMASK && kButtonsOk == MB_OK &&
                  kButtonsOkCancel == MB_OKCANCEL &&
                  kButtonsAbortRetryIgnore == MB_ABORTRETRYIGNORE &&
                  kButtonsYesNoCancel == MB_YESNOCANCEL && kButtonsYesNo == MB_YESNO &&
                  kButtonsRetryCancel == MB_RETRYCANCEL,
              "the style's button bits are the system's");
static_assert(kDefaultButtonMask == MB_DEFMASK && kDefaultButton1 == MB_DEFBUTTON1 &&
                  kDefaultButton2 == MB_DEFBUTTON2 && kDefaultButton3 == MB_DEFBUTTON3,
              "the style's default-button bits are the system's");
static_assert(kIdOk == IDOK && kIdCancel == IDCANCEL && kIdAbort == IDABORT &&
                  kIdRetry == IDRETRY && kIdIgnore == IDIGNORE && kIdYes == IDYES && kIdNo == IDNO,
              "the answers are the system's");

int SystemMessageBox::MessageBoxA(const char* text, const char* caption, unsigned style) {
  // No owner: the host dialog is never visible, and a box owned by it would
  // be hidden and disabled along with it.
  return ::MessageBoxA(nullptr, text, caption, style);
}

}  // namespace platform
