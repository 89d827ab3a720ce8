// The per-OS headers of platform/ (posix/, win32/) are its own: every other
// folder reaches the OS through the headers at the top of platform/, so that
// what the OS gives is declared once and each OS side can change freely.
// Each of those headers includes this one first, and only the targets that
// compile platform's sources (and the tests of its internals) define
// TELLAN_PLATFORM_PRIVATE: any other folder's include of one stops its build.
#ifndef TELLAN_PLATFORM_PRIVATE_H
#define TELLAN_PLATFORM_PRIVATE_H

#ifndef TELLAN_PLATFORM_PRIVATE
#error "platform/posix and platform/win32 are private to platform/: include platform/*.h"
#endif

#endif
