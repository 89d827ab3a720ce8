#include <windows.h>

#include <string>

#include "platform/SystemServices.h"
#include "platform/win32/TextCodePage.h"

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
  // be hidden and disabled along with it. The texts are read back in the
  // code page they were converted to (LocaleText.cpp); MessageBoxA would read
  // them in the system's code page instead, which is another one whenever the
  // user's locale and the system's differ.
  std::wstring wideText;
  std::wstring wideCaption;
  if (WideFromText(text, &wideText) && WideFromText(caption, &wideCaption)) {
    return ::MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), style);
  }
  // Without the Unicode texts the box still tells the user something; it
  // reads right at least where the two code pages agree.
  return ::MessageBoxA(nullptr, text, caption, style);
}

}  // namespace platform
