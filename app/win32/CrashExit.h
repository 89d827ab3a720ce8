// The end of a run that crashed: a fault the C++ runtime never sees (an
// access violation, in our code or in the C runtime's start-up) or abort()
// from the runtime still ends the run as every run ends: the imaging library
// closed if it was created, exit status 0, and no box of the system's own
// (no crash dialog, no "abnormal program termination").
#ifndef TELLAN_APP_WIN32_CRASHEXIT_H
#define TELLAN_APP_WIN32_CRASHEXIT_H

// Installed before the C runtime's start-up code runs (a TLS callback of the
// program), and once more by WinMain, after that code has put its own
// exception filter on top.
void InstallCrashExit();

#endif
