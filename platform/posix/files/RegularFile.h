// Opening files that the program reads whole or line by line: only a regular
// file will do, and nothing may block on the way (a FIFO would hold the run at
// its open, a device would never end).
#ifndef TELLAN_PLATFORM_POSIX_FILES_REGULARFILE_H
#define TELLAN_PLATFORM_POSIX_FILES_REGULARFILE_H

#include "platform/Private.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

// A descriptor of the regular file at path, opened read-only and blocking
// again once it is known to be one; -1 when the path names anything else or
// cannot be opened. *info, when given, receives the file's status.
int OpenRegularFile(const char* path, struct stat* info = nullptr);
// The same for a path taken relative to the open folder (or AT_FDCWD).
int OpenRegularFileAt(int folder, const char* path, struct stat* info = nullptr);

// read(2) on such a descriptor, begun again when a signal interrupted it:
// the count read, 0 at the end, -1 with errno set on an error.
ssize_t ReadRegularFile(int fd, void* buffer, std::size_t size);

}  // namespace platform

#endif
