#include "platform/posix/messagefile/WindowsLocaleName.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <string_view>

#include "platform/AsciiCase.h"
#include "platform/posix/locale/GlibcAliases.h"
#include "platform/posix/locale/GlibcScripts.h"
#include "platform/posix/locale/LcidTable.h"
#include "platform/posix/messagefile/MessageFileModule.h"

namespace platform {
namespace {

struct PosixLocaleName {
  std::string language;   // lower case
  std::string territory;  // upper case
  std::string modifier;   // without '@'
};

// The locale an alias of glibc's alias file stands for ("no_NO" and
// "norwegian" are nb_NO), as setlocale reads the file: the name as given;
// then, since the code set names no locale, the name without it
// ("no_NO.UTF-8"); then without its modifier too, which is kept
// ("no_NO@euro"). A name that is no alias stays as it is.
std::string WithoutAlias(const std::string& locale) {
  std::string_view alias = GlibcLocaleAlias(locale);
  if (!alias.empty()) return std::string(alias);
  const std::size_t at = locale.find('@');
  const std::string modifier = at == std::string::npos ? std::string() : locale.substr(at);
  const std::string base = locale.substr(0, std::min(locale.find('.'), at));
  alias = GlibcLocaleAlias(base + modifier);
  if (!alias.empty()) return std::string(alias);
  if (modifier.empty()) return locale;
  alias = GlibcLocaleAlias(base);
  if (alias.empty() || alias.find('@') != std::string_view::npos) return locale;
  return std::string(alias) + modifier;
}

PosixLocaleName Parse(std::string_view locale) {
  PosixLocaleName parts;
  std::size_t at = locale.find('@');
  if (at != std::string_view::npos) {
    parts.modifier = std::string(locale.substr(at + 1));
    locale = locale.substr(0, at);
  }
  locale = locale.substr(0, locale.find('.'));  // the code set names no locale
  at = locale.find('_');
  for (char c : locale.substr(0, at)) parts.language.push_back(AsciiLower(c));
  if (at != std::string_view::npos) {
    for (char c : locale.substr(at + 1)) parts.territory.push_back(AsciiUpper(c));
  }
  return parts;
}

// The ISO 15924 code of a modifier that names a script by its Unicode name
// ("latin", "cyrillic", "devanagari"), else empty.
std::string ScriptOfModifier(const std::string& modifier) {
  if (modifier.empty()) return std::string();
  int32_t code = u_getPropertyValueEnum(UCHAR_SCRIPT, modifier.c_str());
  if (code == UCHAR_INVALID_CODE) return std::string();
  const char* shortName = uscript_getShortName(static_cast<UScriptCode>(code));
  return shortName != nullptr ? shortName : std::string();
}

// The script the language is usually written in, in the territory, by ICU's
// likely subtags.
std::string LikelyScript(const PosixLocaleName& parts) {
  std::string id = parts.language + (parts.territory.empty() ? "" : "_" + parts.territory);
  char full[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(id.c_str(), full, sizeof full, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return std::string();
  char script[ULOC_SCRIPT_CAPACITY];
  status = U_ZERO_ERROR;
  uloc_getScript(full, script, sizeof script, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return std::string();
  return script;
}

// Whether texts in script are written in the writing system likely: glibc's
// month names of Chinese, Japanese and Korean are Han ideographs or Hangul,
// parts of ISO 15924's Hans, Hant, Jpan and Kore. A language ICU knows no
// script for (quz) is taken to be written as the table's name says.
bool IsPartOf(const std::string& script, const std::string& likely) {
  if (script == likely || likely.empty()) return true;
  if (likely == "Hans" || likely == "Hant") return script == "Hani";
  if (likely == "Jpan") return script == "Hani" || script == "Hira" || script == "Kana";
  if (likely == "Kore") return script == "Hani" || script == "Hang";
  return false;
}

std::string TitleCase(std::string script) {
  for (std::size_t i = 0; i < script.size(); ++i)
    script[i] = i == 0 ? AsciiUpper(script[i]) : AsciiLower(script[i]);
  return script;
}

// The sort order bits of an ICU collation keyword in a modifier, by ICU's
// own mapping of keywords to LCIDs.
std::uint32_t SortBits(const PosixLocaleName& parts) {
  if (parts.modifier.find('=') == std::string::npos) return 0;
  std::string id = parts.language + "_" + parts.territory + "@" + parts.modifier;
  return uloc_getLCID(id.c_str()) & 0xF0000u;
}

}  // namespace

WindowsLocale WindowsLocaleOf(const std::string& posixLocale) {
  PosixLocaleName parts = Parse(WithoutAlias(posixLocale));
  const bool keywords = parts.modifier.find('=') != std::string::npos;
  std::string script = keywords ? std::string() : ScriptOfModifier(parts.modifier);
  std::string variant;
  if (script.empty() && !keywords && parts.modifier != "euro") variant = parts.modifier;
  if (script.empty()) {
    std::string glibcName = parts.language + (parts.territory.empty() ? "" : "_" + parts.territory);
    if (!parts.modifier.empty() && !keywords)
      script = std::string(GlibcLocaleScript(glibcName + "@" + parts.modifier));
    if (script.empty()) script = std::string(GlibcLocaleScript(glibcName));
  }

  auto nameWith = [&](const std::string& withScript) {
    std::string name = parts.language;
    if (!withScript.empty()) name += "-" + TitleCase(withScript);
    if (!parts.territory.empty()) name += "-" + parts.territory;
    if (!variant.empty()) name += "-" + variant;
    return name;
  };

  WindowsLocale result{nameWith(script), 0};
  if (!script.empty()) result.lcid = LcidOfLocaleName(result.name);
  if (result.lcid == 0 && (script.empty() || IsPartOf(script, LikelyScript(parts)))) {
    result.name = nameWith(std::string());
    result.lcid = LcidOfLocaleName(result.name);
  }
  if (result.lcid == 0) {
    result.lcid = kLocaleCustomDefault;
    return result;
  }
  const std::uint32_t sorted = result.lcid | SortBits(parts);
  if (sorted != result.lcid && IsAssignedLcid(sorted)) result.lcid = sorted;
  return result;
}

}  // namespace platform
