// Opening the files the program reads (the photo list, the message files):
// files on a disk only, and never lending the caller's identity to whoever
// serves the path.
#ifndef TELLAN_PLATFORM_WIN32_DISKFILE_H
#define TELLAN_PLATFORM_WIN32_DISKFILE_H

#include "platform/Private.h"

#include <windows.h>

namespace platform {

// Whether the path's absolute form is in the device namespace ("\\.\",
// "\\?\" other than a drive's path) or names a named pipe of another machine
// ("\\server\pipe\..."): what is opened there is no file on a disk, and
// opening it already connects to whatever serves it.
bool NamesNoDiskFile(const char* path);

// CreateFileA with OPEN_EXISTING and the security quality of service of
// identification only: a pipe or share server reached through the path may
// learn who opens it but cannot act as that user. INVALID_HANDLE_VALUE for a
// path NamesNoDiskFile refuses (ERROR_NOT_SUPPORTED) and for any handle that
// is not of a disk file (ERROR_INVALID_HANDLE), checked before any read.
HANDLE OpenDiskFile(const char* path, DWORD access, DWORD share, DWORD flags = 0);

}  // namespace platform

#endif
