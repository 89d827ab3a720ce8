#include "app/FatalErrorExit.h"
#include "framework/WinApp.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
  InstallFatalErrorExit();
  // Among other things, texts will be shown in the code page of the user's
  // locale, taken up when the first one is converted.
  platform::PrepareProcess();
  return AfxWinMain(argc, argv);
}
