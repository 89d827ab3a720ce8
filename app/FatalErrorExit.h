// The end of a run that cannot go on: when the C++ runtime gives up
// (std::terminate: an exception that cannot even be allocated, or one thrown
// where none may pass), the run still ends as every run does: the imaging
// library, if it was created, is closed, and the exit status is 0. Nothing
// more is attempted: no box, no deletion of the list, which stays for the
// caller.
#ifndef TELLAN_APP_FATALERROREXIT_H
#define TELLAN_APP_FATALERROREXIT_H

// Installed first thing by each OS's entry point.
void InstallFatalErrorExit();

// Ends the run so, from wherever it stands: the library closed if it was
// created, then the process ended with status 0.
[[noreturn]] void EndRunAfterFatalError();

#endif
