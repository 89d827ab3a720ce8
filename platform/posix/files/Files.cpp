// The photo list on Linux: opened read-only, regular files only, and held
// under an exclusive lock so that a list another process holds locked counts
// as one that cannot be opened, nor deleted.
//
// The lock outlives the reading: it is kept, on a descriptor of its own, until
// the list is deleted (or the process ends). Between the close of the list
// and its deletion the library is started and closed; were the lock released
// there, a second run given the same list could read it whole again and hand
// every photo over twice.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/SystemServices.h"
#include "platform/posix/files/RegularFile.h"

namespace platform {
namespace {

constexpr std::size_t kMaxPath = 260;

// The absolute form as Windows' GetFullPathNameA makes it: the current
// folder put in front of a relative path, "." and ".." segments resolved by
// their names alone (not by following links) and repeated separators folded;
// a trailing separator stays.
std::string AbsoluteForm(const char* path, const char* cwd) {
  std::string joined = path[0] == '/' ? std::string(path) : std::string(cwd) + "/" + path;
  std::string absolute;
  std::size_t at = 0;
  while (at < joined.size()) {
    std::size_t end = joined.find('/', at);
    if (end == std::string::npos) end = joined.size();
    const std::string segment = joined.substr(at, end - at);
    if (segment == "..") {
      absolute.erase(absolute.empty() ? 0 : absolute.rfind('/'));
    } else if (!segment.empty() && segment != ".") {
      absolute += "/" + segment;
    }
    at = end + 1;
  }
  if (absolute.empty() || joined.back() == '/') absolute += '/';
  return absolute;
}

// Paths, and their absolute forms, must fit a 260-byte buffer.
bool FitsPathBuffer(const char* path) {
  if (std::strlen(path) >= kMaxPath) return false;
  char cwd[4096];
  if (path[0] != '/' && getcwd(cwd, sizeof cwd) == nullptr) return false;
  return AbsoluteForm(path, path[0] == '/' ? "" : cwd).size() < kMaxPath;
}

// The descriptor that holds the lock of the last list read, or -1.
int g_retainedLock = -1;

bool SameFile(int fd, const struct stat& other) {
  struct stat info;
  return fstat(fd, &info) == 0 && info.st_dev == other.st_dev && info.st_ino == other.st_ino;
}

void ReleaseRetainedLock() {
  if (g_retainedLock < 0) return;
  close(g_retainedLock);
  g_retainedLock = -1;
}

class PosixOpenFile : public OpenFile {
 public:
  PosixOpenFile(int fd, std::int64_t size) : m_fd(fd), m_size(size) {}
  ~PosixOpenFile() override {
    ReleaseRetainedLock();
    g_retainedLock = m_fd;
  }
  PosixOpenFile(const PosixOpenFile&) = delete;
  PosixOpenFile& operator=(const PosixOpenFile&) = delete;

  std::ptrdiff_t Read(void* buffer, std::size_t size, long* error) override {
    ssize_t got = ReadRegularFile(m_fd, buffer, size);
    if (got < 0) *error = errno;
    return got;
  }

  std::int64_t SizeHint() const override { return m_size; }

 private:
  int m_fd;
  std::int64_t m_size;
};

// For the diagnostic trail only. No error number with a failed open means
// that something other than a regular file is there.
OpenFailure Classify(int error) {
  switch (error) {
    case 0:
      return OpenFailure::kNotAFile;
    case ENOENT:
    case ENOTDIR:
      return OpenFailure::kNotFound;
    case EACCES:
    case EPERM:
      return OpenFailure::kAccessDenied;
    case ENAMETOOLONG:
      return OpenFailure::kPathTooLong;
    case EWOULDBLOCK:
      return OpenFailure::kHeldElsewhere;
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ESTALE:
    case ETIMEDOUT:
      return OpenFailure::kUnreachable;
    default:
      return OpenFailure::kUnknown;
  }
}

}  // namespace

std::unique_ptr<OpenFile> SystemFiles::OpenExclusiveForRead(const char* path) {
  if (path == nullptr || path[0] == '\0') return Failed(OpenFailure::kNotFound, ENOENT);
  if (!FitsPathBuffer(path)) return Failed(OpenFailure::kPathTooLong, ENAMETOOLONG);
  struct stat info;
  errno = 0;
  int fd = OpenRegularFile(path, &info);
  if (fd < 0) return Failed(Classify(errno), errno);
  // A list this process read before is opened again only by itself.
  if (g_retainedLock >= 0 && SameFile(g_retainedLock, info)) ReleaseRetainedLock();
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    return Failed(Classify(error), error);
  }
  return std::make_unique<PosixOpenFile>(fd, static_cast<std::int64_t>(info.st_size));
}

bool SystemFiles::DeleteFileA(const char* path) {
  // As on Windows, only a file on disk is deleted: never a FIFO, a device, a
  // socket or a folder (nor a link to one), never a path past the length
  // rule, and never a file another process holds locked.
  if (path == nullptr || path[0] == '\0' || !FitsPathBuffer(path)) return false;
  struct stat info;
  int fd = OpenRegularFile(path, &info);
  if (fd < 0) return false;
  // The lock this process kept since it read the list is its own.
  const bool ours = g_retainedLock >= 0 && SameFile(g_retainedLock, info);
  bool deleted = (ours || flock(fd, LOCK_EX | LOCK_NB) == 0) && unlink(path) == 0;
  close(fd);
  if (ours) ReleaseRetainedLock();
  return deleted;
}

}  // namespace platform
