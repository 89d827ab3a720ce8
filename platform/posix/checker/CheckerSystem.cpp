#include "platform/CheckerSystem.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/Services.h"
#include "platform/posix/locale/LcidTable.h"
#include "platform/posix/locale/UserLocale.h"
#include "platform/posix/locale/Utf8Text.h"

namespace platform {
namespace checker {
namespace {

bool g_outputShowsUtf8 = false;

// The code set of a locale as the environment names it, without taking it up.
bool LocaleIsUtf8(const char* name) {
  locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const char* codeSet = nl_langinfo_l(CODESET, locale);
  const bool utf8 = codeSet != nullptr && std::strcmp(codeSet, "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

bool Encodable(iconv_t convert, char16_t c) {
  char16_t in[1] = {c};
  char out[8];
  char* inPointer = reinterpret_cast<char*>(in);
  std::size_t inLeft = sizeof in;
  char* outPointer = out;
  std::size_t outLeft = sizeof out;
  (void)iconv(convert, nullptr, nullptr, nullptr, nullptr);
  return iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
}

iconv_t OpenIconv(const char* to, const char* from) {
  iconv_t convert = iconv_open(to, from);
  // iconv_open's failure value is (iconv_t)-1 by its definition.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return convert == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)) ? nullptr : convert;
}

// "de_DE.UTF-8@euro" and "de-de" both as "de-de".
std::string TableName(const std::string& name) {
  std::string table = name.substr(0, name.find_first_of(".@"));
  for (char& c : table) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return table;
}

// A last part of two letters or three digits names a region.
bool NamesRegion(const std::string& name) {
  const std::size_t dash = name.rfind('-');
  if (dash == std::string::npos) return false;
  const std::string part = name.substr(dash + 1, name.find('_', dash) - dash - 1);
  if (part.size() == 2) return std::isalpha(static_cast<unsigned char>(part[0])) != 0;
  return part.size() == 3 && std::isdigit(static_cast<unsigned char>(part[0])) != 0;
}

struct NamesOf {
  std::uint32_t lcid;
  std::vector<std::string> names;
};

std::vector<std::string> NamesOfLcid(std::uint32_t lcid) {
  NamesOf found{lcid, {}};
  platform::ForEachNamedLcid(
      [](const char* name, std::uint32_t each, void* context) {
        auto* wanted = static_cast<NamesOf*>(context);
        if (each == wanted->lcid) wanted->names.emplace_back(name);
      },
      &found);
  return found.names;
}

}  // namespace

bool DecodeBytes(const std::string& encoding, const std::string& bytes, std::u16string* text) {
  iconv_t convert = OpenIconv("UTF-16LE", encoding.c_str());
  if (convert == nullptr) return false;
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPointer = &out[0];
  std::size_t outLeft = out.size();
  const bool done =
      iconv(convert, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1) &&
      iconv(convert, nullptr, nullptr, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
  (void)iconv_close(convert);
  if (!done || inLeft != 0) return false;
  const std::size_t length = (out.size() - outLeft) / 2;
  text->resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    (*text)[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                       (static_cast<unsigned char>(out[2 * i + 1]) << 8));
  }
  return true;
}

bool IsSingleByteEncoding(const std::string& encoding) {
  iconv_t convert = OpenIconv("UTF-16LE", encoding.c_str());
  if (convert == nullptr) return false;
  // A lead byte of a multibyte encoding does not convert alone.
  bool single = true;
  for (unsigned byte = 0x80; byte <= 0xFF && single; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* inPointer = in;
    std::size_t inLeft = 1;
    char* outPointer = out;
    std::size_t outLeft = sizeof out;
    (void)iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
      single = errno == EILSEQ;
  }
  (void)iconv_close(convert);
  return single;
}

std::uint32_t LcidOfLocaleName(const std::string& name) {
  return platform::LcidOfLocaleName(TableName(name));
}

std::string LocaleNameOfLcid(std::uint32_t lcid) {
  const std::vector<std::string> names = NamesOfLcid(lcid);
  if (names.empty()) return std::string();
  // "de-de" as the locale writes it: "de-DE".
  std::string name = names.front();
  for (const std::string& each : names) {
    if (NamesRegion(each)) {
      name = each;
      break;
    }
  }
  std::size_t dash = name.rfind('-');
  if (dash != std::string::npos && NamesRegion(name)) {
    for (std::size_t i = dash + 1; i < name.size() && name[i] != '_'; ++i)
      name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  }
  return name;
}

bool IsUserLcid(std::uint32_t lcid) {
  for (const std::string& name : NamesOfLcid(lcid)) {
    if (NamesRegion(name)) return true;
  }
  return false;
}

std::string UserCodeSet() {
  const char* name = std::getenv("LC_ALL");
  locale_t locale =
      newlocale(LC_CTYPE_MASK, name != nullptr ? name : "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return std::string();
  const char* codeSet = nl_langinfo_l(CODESET, locale);
  std::string result = codeSet != nullptr ? codeSet : "";
  freelocale(locale);
  return result == "UTF-8" ? std::string() : result;
}

void PrepareProcess() {
  g_outputShowsUtf8 = LocaleIsUtf8("");
  platform::TakeUpUserLocaleOnFirstText();
}

bool TakeUpUserLocale(const std::string& name, std::uint32_t* lcid, std::string* problem) {
  // A locale that is not generated here would leave the program, and the
  // checker, in the C locale: its texts would be predicted with "?".
  locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    *problem = "the locale " + name + " is not available on this machine (see locale -a)";
    return false;
  }
  freelocale(locale);
  // The program reads the user's locale from the environment, LC_ALL first;
  // naming it there lets the program's own mapping answer, and its code set
  // convert the texts.
  if (setenv("LC_ALL", name.c_str(), 1) != 0) {
    *problem = "the locale " + name + " cannot be named";
    return false;
  }
  *lcid = platform::GetServices().locale->GetUserDefaultLCID();
  return true;
}

void TakeUpUserLcid(std::uint32_t) {
  // Whatever the checker's own locale: a user's desktop locale is UTF-8.
  if (LocaleIsUtf8("C.UTF-8")) (void)setenv("LC_ALL", "C.UTF-8", 1);
}

bool OutputShowsUtf8() { return g_outputShowsUtf8; }

// The program's own table of identifiers (locale/LcidTable.h), not this function.
bool IsAssignedLcid(std::uint32_t lcid) { return platform::IsAssignedLcid(lcid); }

std::vector<KnownLocale> KnownUserLocales() {
  std::vector<KnownLocale> locales;
  platform::ForEachNamedLcid(
      [](const char* name, std::uint32_t lcid, void* context) {
        static_cast<std::vector<KnownLocale>*>(context)->push_back(KnownLocale{name, lcid});
      },
      &locales);
  return locales;
}

std::u16string LackedInAnsiCodePage(std::uint32_t lcid, const std::u16string& text,
                                    unsigned* codePage) {
  std::u16string lacked;
  *codePage = GetServices().locale->AnsiCodePage(lcid);
  if (*codePage == 0) return lacked;
  const std::string name = "CP" + std::to_string(*codePage);
  iconv_t convert = iconv_open(name.c_str(), "UTF-16LE");
  // iconv_open's failure value is (iconv_t)-1 by its definition.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (convert == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) return lacked;
  for (char16_t c : text) {
    if (c < 0x80 || lacked.find(c) != std::u16string::npos) continue;
    // A surrogate half alone is no character of any code page.
    if ((c >= 0xD800 && c <= 0xDFFF) || !Encodable(convert, c)) lacked.push_back(c);
  }
  (void)iconv_close(convert);
  return lacked;
}

std::string Utf8FromNarrow(const std::string& text) { return platform::Utf8FromLocale(text); }

std::string LocalPath(const std::string& path) {
  // The reader opens paths composed the Windows way with slashes.
  std::string local(path);
  std::replace(local.begin(), local.end(), '\\', '/');
  return local;
}

bool SaveStandardInput(std::string* path) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/tellan-msgcheck-XXXXXX.xml";
  const int fd = mkstemps(&name[0], 4);
  if (fd < 0) return false;
  *path = name;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(fd, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  return close(fd) == 0 && ok;
}

void WriteOut(const std::string& text) {
  // The exit status is the checker's verdict, whether or not the report
  // could be written.
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

std::string SettingsViewText(bool /*sixtyFourBitView*/) { return " of the settings store"; }

}  // namespace checker
}  // namespace platform
