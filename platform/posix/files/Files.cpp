// The photo list on Linux: opened read-only, regular files only, and held
// under an exclusive lock so that a list another process holds locked counts
// as one that cannot be opened, nor deleted.
//
// The lock outlives the reading: it is kept, on a descriptor of its own, until
// the list is deleted (or the process ends). Between the close of the list
// and its deletion the library is started and closed; were the lock released
// there, a second run given the same list could read it whole again and hand
// every photo over twice.
//
// The list deleted is the list read: the folder the list was found in is
// held open from then on, and the name is unlinked through it only while it
// still names the same file (device and inode). A file renamed onto the name
// while a box is up, or the folder swapped for a link to another one, is
// kept; were the name looked up again, a caller with more rights than the
// folder's owner could be made to delete a file anywhere.
#include <fcntl.h>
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

// The file noted for the one path DeleteFileA deletes by identity.
struct NotedFile {
  bool noted = false;
  std::string path;  // as given
  int folder = -1;   // the folder the name was found in, held open
  std::string name;  // the last part of the path
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
};
NotedFile g_noted;

void ForgetNotedFile() {
  if (g_noted.folder >= 0) close(g_noted.folder);
  g_noted = NotedFile();
}

// Opens the folder of path as it is resolved now; *name receives the part
// after the last separator (empty for a path that ends in one).
int OpenFolderOf(const char* path, std::string* name) {
  const std::string whole(path);
  const std::size_t slash = whole.rfind('/');
  std::string folder;
  if (slash == std::string::npos) {
    folder = ".";
    *name = whole;
  } else {
    folder = slash == 0 ? "/" : whole.substr(0, slash);
    *name = whole.substr(slash + 1);
  }
  return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Notes the path, its folder (taken over) and, when it is one, the file.
void NoteFile(const char* path, int folder, std::string name, const struct stat* file) {
  ForgetNotedFile();
  g_noted.noted = true;
  g_noted.path = path;
  g_noted.folder = folder;
  g_noted.name = std::move(name);
  if (file != nullptr) {
    g_noted.present = true;
    g_noted.device = file->st_dev;
    g_noted.inode = file->st_ino;
  }
}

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
  std::string name;
  int folder = OpenFolderOf(path, &name);
  if (folder < 0) return Failed(Classify(errno), errno);
  struct stat info;
  errno = 0;
  int fd = name.empty() ? -1 : OpenRegularFileAt(folder, name.c_str(), &info);
  if (fd < 0) {
    const int error = name.empty() ? ENOENT : errno;
    close(folder);
    return Failed(Classify(error), error);
  }
  // A list this process read before is opened again only by itself.
  if (g_retainedLock >= 0 && SameFile(g_retainedLock, info)) ReleaseRetainedLock();
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    close(folder);
    return Failed(Classify(error), error);
  }
  NoteFile(path, folder, std::move(name), &info);
  return std::make_unique<PosixOpenFile>(fd, static_cast<std::int64_t>(info.st_size));
}

void SystemFiles::PinFile(const char* path) {
  if (path == nullptr) return;
  std::string name;
  int folder = path[0] == '\0' || !FitsPathBuffer(path) ? -1 : OpenFolderOf(path, &name);
  struct stat info;
  // Only looked at: a FIFO or device at the name is not opened.
  const bool regular = folder >= 0 && !name.empty() &&
                       fstatat(folder, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode);
  NoteFile(path, folder, std::move(name), regular ? &info : nullptr);
}

bool SystemFiles::DeleteFileA(const char* path) {
  // As on Windows, only a file on disk is deleted: never a FIFO, a device, a
  // socket or a folder (nor a link to one), never a path past the length
  // rule, and never a file another process holds locked.
  if (path == nullptr || path[0] == '\0' || !FitsPathBuffer(path)) return false;
  const bool noted = g_noted.noted && g_noted.path == path;
  if (noted && (!g_noted.present || g_noted.folder < 0)) return false;
  const int folder = noted ? g_noted.folder : AT_FDCWD;
  const char* name = noted ? g_noted.name.c_str() : path;
  struct stat info;
  int fd = OpenRegularFileAt(folder, name, &info);
  if (fd < 0) return false;
  const bool same = !noted || (info.st_dev == g_noted.device && info.st_ino == g_noted.inode);
  // The lock this process kept since it read the list is its own.
  const bool ours = g_retainedLock >= 0 && SameFile(g_retainedLock, info);
  bool deleted =
      same && (ours || flock(fd, LOCK_EX | LOCK_NB) == 0) && unlinkat(folder, name, 0) == 0;
  close(fd);
  if (ours) ReleaseRetainedLock();
  if (noted) ForgetNotedFile();
  return deleted;
}

}  // namespace platform
