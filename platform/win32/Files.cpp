// The photo list on Windows: opened for reading with no sharing, so that a
// list another process holds open cannot be opened.
//
// The list deleted is the list read: the file's identity (volume serial
// number and file index) is noted when it is opened, and the file at the
// name is deleted through a handle only while it is still that file. A file
// renamed onto the name while a box is up, or the folder replaced by a
// junction to another, is kept; were the name looked up again, a caller with
// more rights than the folder's owner could be made to delete a file
// anywhere.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/SystemServices.h"
#include "platform/win32/DiskFile.h"

namespace platform {
namespace {

constexpr DWORD kMaxPath = MAX_PATH;

// Paths, and their absolute forms, must fit a 260-byte buffer; a longer one
// is refused rather than cut short.
bool FitsPathBuffer(const char* path) {
  if (std::strlen(path) >= kMaxPath) return false;
  char full[kMaxPath];
  DWORD length = ::GetFullPathNameA(path, kMaxPath, full, nullptr);
  return length != 0 && length < kMaxPath;
}

struct FileId {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
};

bool IdOf(HANDLE handle, FileId* id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->indexHigh = info.nFileIndexHigh;
  id->indexLow = info.nFileIndexLow;
  return true;
}

bool operator==(const FileId& a, const FileId& b) {
  return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// The file noted for the one path DeleteFileA deletes by identity.
struct NotedFile {
  bool noted = false;
  std::string path;
  bool present = false;
  FileId id;
};
NotedFile g_noted;

void Note(const char* path, HANDLE handle) {
  g_noted = NotedFile();
  g_noted.noted = true;
  g_noted.path = path;
  g_noted.present = handle != INVALID_HANDLE_VALUE && IdOf(handle, &g_noted.id);
}

class Win32OpenFile : public OpenFile {
 public:
  explicit Win32OpenFile(HANDLE handle) : m_handle(handle) {
    LARGE_INTEGER size;
    if (::GetFileSizeEx(m_handle, &size)) m_size = size.QuadPart;
  }
  ~Win32OpenFile() override { ::CloseHandle(m_handle); }
  Win32OpenFile(const Win32OpenFile&) = delete;
  Win32OpenFile& operator=(const Win32OpenFile&) = delete;

  std::ptrdiff_t Read(void* buffer, std::size_t size, long* error) override {
    DWORD wanted = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (::ReadFile(m_handle, buffer, wanted, &got, nullptr))
      return static_cast<std::ptrdiff_t>(got);
    DWORD code = ::GetLastError();
    if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return 0;
    *error = static_cast<long>(code);
    return -1;
  }

  std::int64_t SizeHint() const override { return m_size; }

 private:
  HANDLE m_handle;
  std::int64_t m_size = -1;
};

// For the diagnostic trail only. A name the system code page could not hold
// reaches the program with '?' in its place, which no file name may contain.
OpenFailure Classify(DWORD error, const char* path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return OpenFailure::kNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return OpenFailure::kHeldElsewhere;
    case ERROR_ACCESS_DENIED:
      return OpenFailure::kAccessDenied;
    case ERROR_FILENAME_EXCED_RANGE:
      return OpenFailure::kPathTooLong;
    // What OpenDiskFile answers for a device, a pipe or another non-disk file.
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_HANDLE:
      return OpenFailure::kNotAFile;
    case ERROR_INVALID_NAME:
      return std::strchr(path, '?') != nullptr ? OpenFailure::kNotRepresentable
                                               : OpenFailure::kUnknown;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_REM_NOT_LIST:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_SEM_TIMEOUT:
      return OpenFailure::kUnreachable;
    default:
      return OpenFailure::kUnknown;
  }
}

}  // namespace

std::unique_ptr<OpenFile> SystemFiles::OpenExclusiveForRead(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    return Failed(OpenFailure::kNotFound, ERROR_FILE_NOT_FOUND);
  }
  if (!FitsPathBuffer(path)) return Failed(OpenFailure::kPathTooLong, ERROR_FILENAME_EXCED_RANGE);
  // Only a disk file is a photo list; a pipe or device could hold the run.
  HANDLE handle = OpenDiskFile(path, GENERIC_READ, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return Failed(Classify(error, path), static_cast<long>(error));
  }
  Note(path, handle);
  return std::make_unique<Win32OpenFile>(handle);
}

void SystemFiles::PinFile(const char* path) {
  if (path == nullptr) return;
  HANDLE handle = path[0] == '\0' || !FitsPathBuffer(path)
                      ? INVALID_HANDLE_VALUE
                      : OpenDiskFile(path, FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  Note(path, handle);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

bool SystemFiles::DeleteFileA(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const bool noted = g_noted.noted && g_noted.path == path;
  if (!noted) return ::DeleteFileA(path) != FALSE;
  g_noted.noted = false;
  if (!g_noted.present || !FitsPathBuffer(path)) return false;
  // A link at the name is what DeleteFileA removes, never its target: it is
  // left to DeleteFileA, once the file it leads to is known to be the one.
  const DWORD attributes = ::GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  HANDLE handle = OpenDiskFile(path, DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FileId id;
  bool deleted = false;
  if (IdOf(handle, &id) && id == g_noted.id) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      deleted = ::DeleteFileA(path) != FALSE;
    } else {
      FILE_DISPOSITION_INFO disposition = {TRUE};
      deleted = ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                             sizeof disposition) != FALSE;
    }
  }
  ::CloseHandle(handle);
  return deleted;
}

}  // namespace platform
