// The photo list on Windows: opened for reading with no sharing, so that a
// list another process holds open cannot be opened.
#include <windows.h>

#include <cstring>

#include "platform/SystemServices.h"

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
  HANDLE handle =
      ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return Failed(Classify(error, path), static_cast<long>(error));
  }
  // Only a disk file is a photo list; a pipe or device could hold the run.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return Failed(OpenFailure::kNotAFile, 0);
  }
  return std::make_unique<Win32OpenFile>(handle);
}

bool SystemFiles::DeleteFileA(const char* path) {
  return path != nullptr && ::DeleteFileA(path) != FALSE;
}

}  // namespace platform
