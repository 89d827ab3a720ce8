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

// The culture marked Neutral; its texts are the built-in ones.
inline const ShippedCulture& NeutralCulture() { return kShippedCultures[3]; }

// Which shipped culture a user of each locale identifier is shown, written
// out row by row from the shipped file rather than worked out again by the
// rule that the program applies.
struct CultureShown {
  std::uint32_t userLcid;
  const ShippedCulture* culture;
};
inline const CultureShown kCultureShownFor[] = {
    {0x0411, &kShippedCultures[0]},  // a culture of its own
    {0x0407, &kShippedCultures[1]}, {0x040C, &kShippedCultures[2]},
    {0x0409, &kShippedCultures[3]},  // the Neutral culture matched by its LCID
    {0x0416, &kShippedCultures[3]},  // Portuguese: none shipped, the Neutral one
    {0x0C07, &kShippedCultures[3]},  // German of Austria: not German of Germany
    {0x0C00, &kShippedCultures[3]},  // a locale without an identifier
    {0x007F, &kShippedCultures[3]},  // the invariant locale
};

// The row of the fixture for the identifier; null when it has none, so that
// a test of an identifier nobody wrote down fails instead of guessing.
inline const ShippedCulture* CultureShownFor(std::uint32_t userLcid) {
  for (const CultureShown& row : kCultureShownFor) {
    if (row.userLcid == userLcid) return row.culture;
  }
  return nullptr;
}

// ErrVSTCreateLib as shown for a code.
inline std::string CreateLibText(const ShippedCulture& culture, int code) {
  std::string text = culture.createLibFormat;
  return text.replace(text.find("%s"), 2, std::to_string(code));
}

}  // namespace expected

#endif
