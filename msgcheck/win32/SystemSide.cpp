#include "msgcheck/SystemSide.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace msgcheck {

void PrepareProcess() {}

bool UserLcidOfLocale(const std::string& name, std::uint32_t* lcid) {
  std::vector<wchar_t> wide(name.size() + 1, L'\0');
  for (std::size_t i = 0; i < name.size(); ++i) wide[i] = static_cast<unsigned char>(name[i]);
  LCID found = ::LocaleNameToLCID(wide.data(), 0);
  if (found == 0) return false;
  *lcid = found;
  return true;
}

bool IsAssignedLcid(std::uint32_t lcid) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  return ::LCIDToLocaleName(lcid, name, LOCALE_NAME_MAX_LENGTH, 0) > 0;
}

std::string Utf8FromNarrow(const std::string& text) {
  if (text.empty()) return std::string();
  // The catalog's texts are in the code page of the thread's locale.
  int wideLength = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (wideLength <= 0) return std::string();
  std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
  ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
  int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr, nullptr);
  return utf8;
}

void WriteOut(const std::string& text) {
  // A console shows UTF-8 only when told; a file or pipe gets the bytes.
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode)) ::SetConsoleOutputCP(CP_UTF8);
  // The exit status is the checker's verdict, whether or not the report
  // could be written.
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

}  // namespace msgcheck
