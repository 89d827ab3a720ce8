/*
 * Windows versions of the checker's platform hooks: decoding bytes in a named encoding, mapping
 * between locale names and LCIDs, listing the system's locales, finding the characters a locale's
 * ANSI code page cannot hold, turning catalog text into UTF-8, saving standard input to a
 * temporary file and writing the report. Every encoding name goes through CodePageOf, which folds
 * it and looks it up in kCodePages, so DecodeBytes and IsSingleByteEncoding accept exactly the
 * same names. TakeUpUserLcid sets the thread's locale, which decides the code page that
 * Utf8FromNarrow reads the catalog's texts in. Several hooks do nothing here, or return an empty
 * or fixed answer.
 */
#include "platform/CheckerSystem.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/win32/TextCodePage.h"

namespace platform {
namespace checker {
namespace {

// Each byte becomes the code point of the same value, so only ASCII text keeps its meaning; a byte
// above 0x7F turns into U+0080 to U+00FF.
std::wstring WideFromAscii(const std::string& text) {
  std::wstring wide;
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

// EnumSystemLocalesEx calls this once per locale, and it returns TRUE every time so the
// enumeration goes on to the end.
BOOL CALLBACK AddLocale(LPWSTR name, DWORD, LPARAM context) {
  // The enumeration hands back, as an integer, the list passed to it.
  auto* locales =
      reinterpret_cast<std::vector<KnownLocale>*>(context);  // NOLINT(performance-no-int-to-ptr)
  const LCID lcid = ::LocaleNameToLCID(name, 0);
  // A name LocaleNameToLCID cannot map gives 0, and an empty name gives no usable entry; both are
  // skipped.
  if (lcid == 0 || name[0] == L'\0') return TRUE;
  std::string narrow;
  // Each wide character is cut down to one byte, which keeps the name intact only if it is ASCII.
  for (const wchar_t* p = name; *p != L'\0'; ++p) narrow.push_back(static_cast<char>(*p));
  locales->push_back(KnownLocale{narrow, lcid});
  return TRUE;
}

// Encoding names as MSXML takes them, with their Windows code pages.
struct NamedCodePage {
  const char* name;  // folded: lower case, without '-', '_' and spaces
  UINT codePage;
};

// Searched in order with the first match winning, so every name must already be folded or it can
// never match.
constexpr NamedCodePage kCodePages[] = {
    {"usascii", 20127},    {"ascii", 20127},      {"iso88591", 28591},   {"latin1", 28591},
    {"iso88592", 28592},   {"iso88593", 28593},   {"iso88594", 28594},   {"iso88595", 28595},
    {"iso88596", 28596},   {"iso88597", 28597},   {"iso88598", 28598},   {"iso88599", 28599},
    {"iso885913", 28603},  {"iso885915", 28605},  {"windows1250", 1250}, {"windows1251", 1251},
    {"windows1252", 1252}, {"windows1253", 1253}, {"windows1254", 1254}, {"windows1255", 1255},
    {"windows1256", 1256}, {"windows1257", 1257}, {"windows1258", 1258}, {"koi8r", 20866},
    {"koi8u", 21866},      {"shiftjis", 932},     {"sjis", 932},         {"windows31j", 932},
    {"eucjp", 20932},      {"gb2312", 936},       {"gbk", 936},          {"gb18030", 54936},
    {"big5", 950},         {"euckr", 949},        {"ksc56011987", 949},  {"utf8", CP_UTF8},
};

// For example "ISO-8859-1" folds to "iso88591" and gives 28591. "CP-1252" folds to "cp1252" and
// gives 1252 through the digits rule. An unknown name gives 0, which callers treat as unsupported.
UINT CodePageOf(const std::string& encoding) {
  std::string folded;
  for (char c : encoding) {
    if (c == '-' || c == '_' || c == ' ') continue;
    folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  for (const NamedCodePage& row : kCodePages) {
    if (folded == row.name) return row.codePage;
  }
  // A bare "cp" fails the size check, and "cp12a" fails the digits check.
  if (folded.compare(0, 2, "cp") == 0 && folded.size() > 2 &&
      folded.find_first_not_of("0123456789", 2) == std::string::npos) {
    return static_cast<UINT>(std::stoul(folded.substr(2)));
  }
  return 0;
}

// A last part of two letters or three digits names a region.
bool NamesRegion(const std::wstring& name) {
  const std::size_t dash = name.rfind(L'-');
  if (dash == std::wstring::npos) return false;
  // The part runs from after the last '-' up to any '_': "de-DE_phoneb" gives "DE". With no '_',
  // the length wraps around and substr takes the rest of the name.
  const std::wstring part = name.substr(dash + 1, name.find(L'_', dash) - dash - 1);
  // "en-US" and "es-419" name a region; "en", which has no dash, and "zh-Hant", with four letters,
  // do not. Only the first character is tested.
  if (part.size() == 2) return std::iswalpha(part[0]) != 0;
  return part.size() == 3 && std::iswdigit(part[0]) != 0;
}

std::wstring NameOfLcid(std::uint32_t lcid) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  // Empty when the system has no name for the LCID.
  if (::LCIDToLocaleName(lcid, name, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return std::wstring();
  return name;
}

}  // namespace

// Converts in two passes: the first measures the length and the second fills. MB_ERR_INVALID_CHARS
// makes a malformed byte sequence fail instead of being replaced. Empty bytes in a known encoding
// succeed with empty text.
bool DecodeBytes(const std::string& encoding, const std::string& bytes, std::u16string* text) {
  const UINT codePage = CodePageOf(encoding);
  if (codePage == 0) return false;
  text->clear();
  if (bytes.empty()) return true;
  const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return false;
  std::vector<wchar_t> wide(static_cast<std::size_t>(length));
  ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                        static_cast<int>(bytes.size()), wide.data(), length);
  // wchar_t and char16_t are both 16 bits on Windows, so each unit is copied across unchanged.
  text->assign(wide.begin(), wide.end());
  return true;
}

// True for "windows-1252", false for "shift_jis", and false for UTF-8 or any unknown name.
bool IsSingleByteEncoding(const std::string& encoding) {
  const UINT codePage = CodePageOf(encoding);
  CPINFO info;
  return codePage != 0 && codePage != CP_UTF8 && ::GetCPInfo(codePage, &info) &&
         info.MaxCharSize == 1;
}

std::uint32_t LcidOfLocaleName(const std::string& name) {
  // Drops any codeset or modifier and turns '_' into '-', so "en_US.UTF-8" is looked up as
  // "en-US". An unknown name gives 0.
  std::wstring wide = WideFromAscii(name.substr(0, name.find_first_of(".@")));
  for (wchar_t& c : wide) {
    if (c == L'_') c = L'-';
  }
  return ::LocaleNameToLCID(wide.c_str(), 0);
}

std::string LocaleNameOfLcid(std::uint32_t lcid) {
  std::string narrow;
  for (wchar_t c : NameOfLcid(lcid)) narrow.push_back(static_cast<char>(c));
  return narrow;
}

// Only a locale whose name carries a region counts, so a neutral one such as "en" does not.
bool IsUserLcid(std::uint32_t lcid) { return NamesRegion(NameOfLcid(lcid)); }

std::string UserCodeSet() { return std::string(); }

void PrepareProcess() {}

// Unlike LcidOfLocaleName, the name is used as given: "en-US" is found but "en_US" is not. problem
// is set only on failure, and lcid only on success.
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

// WriteOut switches a console to UTF-8 and passes the bytes straight through to a file or pipe.
bool OutputShowsUtf8() { return true; }

bool IsAssignedLcid(std::uint32_t lcid) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  return ::LCIDToLocaleName(lcid, name, LOCALE_NAME_MAX_LENGTH, 0) > 0;
}

// Only LOCALE_WINDOWS locales are listed. The result of the enumeration is ignored, so a failure
// leaves the list partial or empty.
std::vector<KnownLocale> KnownUserLocales() {
  std::vector<KnownLocale> locales;
  (void)::EnumSystemLocalesEx(AddLocale, LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&locales),
                              nullptr);
  return locales;
}

// Each distinct non-ASCII character is converted on its own. WC_NO_BEST_FIT_CHARS stops a
// look-alike from standing in, so usedDefault marks any character the page lacks. The result keeps
// first-seen order and has no duplicates.
std::u16string LackedInAnsiCodePage(std::uint32_t lcid, const std::u16string& text,
                                    unsigned* codePage) {
  std::u16string lacked;
  *codePage = 0;
  // A locale without an ANSI code page is shown in UTF-8 (TextCodePage.h),
  // which lacks nothing.
  const unsigned page = GetServices().locale->AnsiCodePage(lcid);
  if (page == 0) return lacked;
  *codePage = page;
  for (char16_t c : text) {
    if (c < 0x80 || lacked.find(c) != std::u16string::npos) continue;
    wchar_t one[1] = {static_cast<wchar_t>(c)};
    // Eight bytes hold the encoding of any one character in any code page.
    char out[8];
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, one, 1, out, sizeof out,
                                             nullptr, &usedDefault);
    if (length <= 0 || usedDefault) lacked.push_back(c);
  }
  return lacked;
}

// Goes through UTF-16 in two passes each way; any failed step gives an empty string.
std::string Utf8FromNarrow(const std::string& text) {
  if (text.empty()) return std::string();
  // The catalog's texts are in the code page of the thread's locale, or
  // UTF-8 where it has none (TextCodePage.h).
  const UINT codePage = TextCodePage();
  int wideLength =
      ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wideLength <= 0) return std::string();
  std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
  ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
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
  // GetTempFileNameA with 0 creates the file. path is set before the copy begins, so it names the
  // file even when the function later returns false.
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
  // A read error ends the loop just as end of file does, so ferror tells the two apart. The fclose
  // result also counts toward success.
  ok = ok && std::ferror(stdin) == 0;
  return std::fclose(out) == 0 && ok;
}

void WriteOut(const std::string& text) {
  // A console shows UTF-8 only when told; a file or pipe gets the bytes.
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle.
  if (out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode)) ::SetConsoleOutputCP(CP_UTF8);
  // The exit status is the checker's verdict, whether or not the report
  // could be written.
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

std::string SettingsViewText(bool sixtyFourBitView) {
  // A native 32-bit process on 32-bit Windows gets no suffix, and a 64-bit build always reports
  // the 64-bit view.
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
