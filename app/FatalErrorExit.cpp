#include "app/FatalErrorExit.h"

#include <cstdlib>
#include <exception>

#include "handoff/HandOff.h"

[[noreturn]] void EndRunAfterFatalError() {
  handoff::CloseLibraryIfOpen();
  // No destructors and no buffers flushed: the state they would act on is
  // unknown here.
  std::_Exit(0);
}

void InstallFatalErrorExit() { std::set_terminate(EndRunAfterFatalError); }
