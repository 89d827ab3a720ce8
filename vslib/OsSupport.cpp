#include "vslib/OsSupport.h"

#include <cerrno>
#include <ctime>

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace vslib {

std::FILE* OpenRegularFileForReading(const char* path) {
#ifdef _WIN32
  // Identification only: a pipe server behind the path cannot act as the
  // caller. Anything but a disk file (a pipe, a console, a device) is closed
  // again before a byte is read.
  HANDLE handle = ::CreateFileA(
      path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "rb");
  if (file == nullptr) _close(fd);
  return file;
#else
  // Opening a FIFO would wait for a writer, and opening a device may act on
  // it: only what is a regular file is opened, without waiting, and checked
  // again once open.
  struct stat named;
  if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
  const int fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
#endif
}

bool IsFolderNotLink(const std::string& path) {
#ifdef _WIN32
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
#else
  // "jobs/" would follow a link named jobs: the trailing separators go.
  std::string name = path;
  while (name.size() > 1 && IsPathSeparator(name.back())) name.pop_back();
  struct stat info;
  return lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

std::FILE* CreateNewFile(const std::string& path) {
#ifdef _WIN32
  const int fd =
      _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
#endif
  return file;
}
FolderResult CreateFolder(const std::string& path) {
#ifdef _WIN32
  const int result = _mkdir(path.c_str());
#else
  const int result = mkdir(path.c_str(), 0777);
#endif
  if (result == 0) return FolderResult::Created;
  return errno == EEXIST ? FolderResult::AlreadyThere : FolderResult::Failed;
}

bool CreateFolderTree(const std::string& path) {
  if (path.empty()) return false;
  if (CreateFolder(path) != FolderResult::Failed) return true;
  if (errno != ENOENT) return false;
  std::string::size_type end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;  // "jobs/" names "jobs"
  while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;
  if (end == 0 || end == path.size()) return false;
  if (!CreateFolderTree(path.substr(0, end))) return false;
  return CreateFolder(path) != FolderResult::Failed;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  // A time it cannot convert leaves the zeroed parts: a stamp of no use,
  // never a failed job.
  (void)localtime_s(&parts, &now);
#else
  localtime_r(&now, &parts);
#endif
  char text[32];
  if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts) == 0) return "00000000-000000";
  return text;
}

char PathSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

}  // namespace vslib

namespace vslib {

bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

}  // namespace vslib
