// Basic types of the window framework stand-in. On Windows they are the
// system's own; elsewhere the few that the program uses are defined here with
// the same names and values, so the program's classes compile unchanged.
#ifndef TELLAN_FRAMEWORK_AFX_H
#define TELLAN_FRAMEWORK_AFX_H

#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "platform/MessageBoxStyle.h"

typedef int BOOL;
typedef unsigned int UINT;
typedef std::int32_t LONG;
typedef const char* LPCSTR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
// The handle types under the names <windows.h> gives them, so that one
// declaration of the framework serves both OSes.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
typedef struct HWND__* HWND;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HDC__* HDC;
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
#define SWP_SHOWWINDOW 0x0040
#define WM_ICONERASEBKGND 0x0027
#define SM_CXICON 11
#define SM_CYICON 12
#define MB_OK ::platform::kButtonsOk
#define MB_OKCANCEL ::platform::kButtonsOkCancel
#define MB_ABORTRETRYIGNORE ::platform::kButtonsAbortRetryIgnore
#define MB_YESNOCANCEL ::platform::kButtonsYesNoCancel
#define MB_YESNO ::platform::kButtonsYesNo
#define MB_RETRYCANCEL ::platform::kButtonsRetryCancel
#define MB_TYPEMASK ::platform::kButtonsMask
#define MB_ICONHAND ::platform::kIconError
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION ::platform::kIconQuestion
#define MB_ICONEXCLAMATION ::platform::kIconWarning
#define MB_ICONASTERISK ::platform::kIconInformation
#define MB_ICONMASK ::platform::kIconMask
#define MB_DEFBUTTON1 ::platform::kDefaultButton1
#define MB_DEFBUTTON2 ::platform::kDefaultButton2
#define MB_DEFBUTTON3 ::platform::kDefaultButton3
#define MB_DEFMASK ::platform::kDefaultButtonMask
#define IDOK ::platform::kIdOk
#define IDCANCEL ::platform::kIdCancel
#define IDABORT ::platform::kIdAbort
#define IDRETRY ::platform::kIdRetry
#define IDIGNORE ::platform::kIdIgnore
#define IDYES ::platform::kIdYes
#define IDNO ::platform::kIdNo
#define KEY_READ 0x00020019L
#define KEY_WOW64_64KEY 0x00000100L
#define REG_DWORD 4
#endif

// Narrow strings in the process's code page, as the framework's string class
// holds them.
typedef std::string CString;

#endif
