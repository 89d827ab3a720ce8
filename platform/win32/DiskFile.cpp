/*
 * Works out from a path's absolute form whether opening it would reach a device or another
 * machine's named pipe. It then opens only disk files, with impersonation limited to
 * identification. OpenDiskFile runs NamesNoDiskFile first, so a refused path is never opened at
 * all, and it checks the file type after opening.
 */
#include "platform/win32/DiskFile.h"

#include <cctype>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// For example "C:\" starting at position at, with either separator.
bool StartsWithDrive(const std::string& text, std::size_t at) {
  return text.size() >= at + 3 && std::isalpha(static_cast<unsigned char>(text[at])) != 0 &&
         text[at + 1] == ':' && IsSeparator(text[at + 2]);
}

// Whether the UNC name that starts at 'at' (after "\\") has the share "pipe".
bool IsRemotePipe(const std::string& text, std::size_t at) {
  // The server name runs up to the next separator and must have one after it: "\\host" is refused.
  // The share is compared in lower case, so "\\host\PIPE\x" counts.
  std::size_t server = at;
  while (server < text.size() && !IsSeparator(text[server])) ++server;
  if (server == at || server >= text.size()) return false;
  std::string share;
  for (std::size_t i = server + 1; i < text.size() && !IsSeparator(text[i]); ++i)
    share += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  return share == "pipe";
}

}  // namespace

bool NamesNoDiskFile(const char* path) {
  char full[MAX_PATH];
  DWORD length = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
  // A path whose absolute form does not fit is refused by its callers anyway.
  if (length == 0 || length >= MAX_PATH) return true;
  const std::string text(full, length);
  // An absolute form without a leading "\\" is a drive path, never a device or UNC name.
  if (text.size() < 2 || !IsSeparator(text[0]) || !IsSeparator(text[1])) return false;
  // This also refuses "\\.\pipe\x", a pipe on this machine, while "\\?\C:\x" is let through.
  if (text.size() >= 4 && (text[2] == '.' || text[2] == '?') && IsSeparator(text[3])) {
    if (StartsWithDrive(text, 4)) return false;
    // "\\?\UNC\server\share\..." is a UNC path in long form.
    if (text.size() > 8 && _strnicmp(text.c_str() + 4, "UNC", 3) == 0 && IsSeparator(text[7]))
      return IsRemotePipe(text, 8);
    return true;
  }
  // An ordinary UNC name is refused only when its share is "pipe".
  return IsRemotePipe(text, 2);
}

HANDLE OpenDiskFile(const char* path, DWORD access, DWORD share, DWORD flags) {
  if (NamesNoDiskFile(path)) {
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = ::CreateFileA(
      path, access, share, nullptr, OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    ::SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace platform
