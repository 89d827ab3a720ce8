#include "platform/posix/files/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenRegularFile(const char* path, struct stat* info) {
  return OpenRegularFileAt(AT_FDCWD, path, info);
}

int OpenRegularFileAt(int folder, const char* path, struct stat* info) {
  if (path == nullptr) return -1;
  // Opening a device may already act on it; only what looks like a regular
  // file is opened, and checked again once it is open.
  struct stat named;
  if (fstatat(folder, path, &named, 0) != 0 || !S_ISREG(named.st_mode)) return -1;
  int fd = openat(folder, path, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (info != nullptr) *info = status;
  return fd;
}

ssize_t ReadRegularFile(int fd, void* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace platform
