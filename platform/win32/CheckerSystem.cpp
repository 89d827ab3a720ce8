#include "platform/CheckerSystem.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/Services.h"

namespace platform {
namespace checker {
namespace {

std::wstring WideFromAscii(const std::string& text) {
  std::wstring wide;
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

BOOL CALLBACK AddLocale(LPWSTR name, DWORD, LPARAM context) {
  // The enumeration hands back, as an integer, the list passed to it.
  auto* locales =
      reinterpret_cast<std::vector<KnownLocale>*>(context);  // NOLINT(performance-no-int-to-ptr)
  const LCID lcid = ::LocaleNameToLCID(name, 0);
  if (lcid == 0 || name[0] == L'\0') return TRUE;
  std::string narrow;
  for (const wchar_t* p = name; *p != L'\0'; ++p) narrow.push_back(static_cast<char>(*p));
  locales->push_back(KnownLocale{narrow, lcid});
  return TRUE;
}

}  // namespace

void PrepareProcess() {}

bool TakeUpUserLocale(const std::string& name, std::uint32_t* lcid, std::string* problem) {
  const std::wstring wide = WideFromAscii(name);
  LCID found = ::LocaleNameToLCID(wide.c_str(), 0);
  if (found == 0) {
    *problem = "the locale " + name + " is not known to this system";
    return false;
  }
  TakeUpUserLcid(found);
  *lcid = found;
  return true;
}

void TakeUpUserLcid(std::uint32_t lcid) {
  // The catalog's texts are converted in the code page of the thread's
  // locale: that of the user, whose boxes show them in it.
  (void)::SetThreadLocale(lcid);
}

bool OutputShowsUtf8() { return true; }

bool IsAssignedLcid(std::uint32_t lcid) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  return ::LCIDToLocaleName(lcid, name, LOCALE_NAME_MAX_LENGTH, 0) > 0;
}

std::vector<KnownLocale> KnownUserLocales() {
  std::vector<KnownLocale> locales;
  (void)::EnumSystemLocalesEx(AddLocale, LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&locales),
                              nullptr);
  return locales;
}

std::u16string LackedInAnsiCodePage(std::uint32_t lcid, const std::u16string& text,
                                    unsigned* codePage) {
  std::u16string lacked;
  *codePage = 0;
  DWORD page = 0;
  if (::GetLocaleInfoW(lcid, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&page), sizeof page / sizeof(wchar_t)) == 0 ||
      page == 0) {
    return lacked;
  }
  *codePage = page;
  for (char16_t c : text) {
    if (c < 0x80 || lacked.find(c) != std::u16string::npos) continue;
    wchar_t one[1] = {static_cast<wchar_t>(c)};
    char out[8];
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, one, 1, out, sizeof out,
                                             nullptr, &usedDefault);
    if (length <= 0 || usedDefault) lacked.push_back(c);
  }
  return lacked;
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

std::string LocalPath(const std::string& path) { return path; }

bool SaveStandardInput(std::string* path) {
  char folder[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  if (::GetTempPathA(sizeof folder, folder) == 0 ||
      ::GetTempFileNameA(folder, "tmc", 0, name) == 0) {
    return false;
  }
  *path = name;
  std::FILE* out = std::fopen(name, "wb");
  if (out == nullptr) return false;
  (void)_setmode(_fileno(stdin), _O_BINARY);
  char buffer[65536];
  bool ok = true;
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    ok = ok && std::fwrite(buffer, 1, got, out) == got;
  }
  ok = ok && std::ferror(stdin) == 0;
  return std::fclose(out) == 0 && ok;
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

std::string SettingsViewText(bool sixtyFourBitView) {
  if (sixtyFourBitView) return " (64-bit view)";
  // A 32-bit process on 64-bit Windows reads its own keys in the 32-bit view.
  if (GetServices().process->RunsUnderWow64()) return " (32-bit view, WOW6432Node)";
  return sizeof(void*) == 8 ? " (64-bit view)" : "";
}

// Pictures are drawn by the Linux program's desktop box only.
BoxPicture PictureOfBox(const std::string&, const std::string&, unsigned, std::uint32_t,
                        const std::string&) {
  return BoxPicture{};
}

}  // namespace checker
}  // namespace platform
