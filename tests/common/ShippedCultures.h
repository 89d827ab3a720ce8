// The cultures of the shipped message file (examples/messages/messages.xml)
// as a user reads them, in UTF-8: every suite that checks a localized box
// compares against these rows, so a change of a shipped text is made here once.
#ifndef TELLAN_TESTS_COMMON_SHIPPEDCULTURES_H
#define TELLAN_TESTS_COMMON_SHIPPEDCULTURES_H

#include <cstdint>
#include <string>

namespace expected {

struct ShippedCulture {
  std::uint32_t lcid;
  const char* name;                // the culture's Name attribute
  const char* locale;              // a Linux locale whose identifier is lcid
  const char* noSupportFileStart;  // the first line of ErrVSTNoSupportFile
  const char* createLibFormat;     // ErrVSTCreateLib, "%s" where the code goes
};

inline const ShippedCulture kShippedCultures[] = {
    {0x0411, "ja-JP", "ja_JP.UTF-8",
     "サポートされているファイルが見つかりません。理由は次のとおりです。",
     "エラー (%s) が発生しました。"},
    {0x0407, "de-DE", "de_DE.UTF-8",
     "Es wurden keine unterstützten Dateien gefunden. Die Gründe sind unten aufgeführt.",
     "Ein Fehler (%s) ist aufgetreten."},
    {0x040C, "fr-FR", "fr_FR.UTF-8",
     "Aucun fichier pris en charge n'a été trouvé. Les raisons sont indiquées ci-dessous.",
     "Une erreur (%s) s'est produite."},
    {0x0409, "en-US", "en_US.UTF-8", "No supported files found. The reasons are listed below.",
     "An error (%s) has occurred."},
};

// The culture marked Neutral, which every other locale gets; its texts are
// the built-in ones.
inline const ShippedCulture& NeutralCulture() { return kShippedCultures[3]; }

// The culture a user of that locale identifier is shown.
inline const ShippedCulture& ShippedCultureFor(std::uint32_t lcid) {
  for (const ShippedCulture& culture : kShippedCultures) {
    if (culture.lcid == lcid) return culture;
  }
  return NeutralCulture();
}

// ErrVSTCreateLib as shown for a code.
inline std::string CreateLibText(const ShippedCulture& culture, int code) {
  std::string text = culture.createLibFormat;
  return text.replace(text.find("%s"), 2, std::to_string(code));
}

}  // namespace expected

#endif
