// The user's locale on Linux: the identifier from the environment and the
// code page that texts are converted to.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/ScopedLocale.h"
#include "platform/SystemServices.h"
#include "platform/posix/locale/LocaleText.h"
#include "platform/posix/messagefile/Utf16Text.h"
#include "platform/posix/messagefile/WindowsLocaleName.h"

namespace {

// Sets the three locale variables for one test and restores them after.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      m_had[i] = value != nullptr;
      if (value != nullptr) m_saved[i] = value;
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) {
      if (m_had[i]) {
        setenv(kNames[i], m_saved[i].c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  // Null leaves the variable unset.
  void Set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[3] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(kNames[i], values[i], 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  bool m_had[3] = {};
  std::string m_saved[3];
};

struct LcidCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  std::uint32_t expected;
};

TEST(UserDefaultLCID, ComesFromTheEnvironmentAtEachCall) {
  const LcidCase cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", 0x0411},
      {nullptr, nullptr, "de_DE", 0x0407},
      {nullptr, nullptr, "fr_FR.ISO-8859-1", 0x040C},
      {nullptr, nullptr, "de_DE@collation=phonebook", 0x10407},
      {nullptr, nullptr, "de_DE.UTF-8@collation=phonebook", 0x10407},
      // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
      {"fr_FR", "de_DE", "ja_JP", 0x040C},
      {nullptr, "de_DE", "ja_JP", 0x0407},
      {"", "", "ja_JP", 0x0411},
      // The C and POSIX locales are the invariant locale, never 0, which an
      // absent LCID attribute reads as.
      {nullptr, nullptr, "C", 0x007F},
      {nullptr, nullptr, "POSIX", 0x007F},
      {"C.UTF-8", nullptr, "de_DE", 0x007F},
      {nullptr, nullptr, nullptr, 0x007F},
      // A locale without a Windows identifier: the custom default.
      {nullptr, nullptr, "xx_YY", 0x0C00},
  };
  LocaleEnvironment environment;
  platform::SystemLocale locale;
  for (const LcidCase& c : cases) {
    environment.Set(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(locale.GetUserDefaultLCID(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

struct WindowsNameCase {
  const char* posix;
  const char* name;
  std::uint32_t lcid;
};

// The script comes from the modifier, else from glibc's locale of the name,
// whether it is installed or not; a name Microsoft's table lacks is the
// custom default, never the language's neutral identifier.
TEST(UserDefaultLCID, IsTheIdentifierOfTheWindowsLocaleOfTheSameName) {
  const WindowsNameCase cases[] = {
      {"sr_RS.UTF-8@latin", "sr-Latn-RS", 0x241A},
      {"sr_RS", "sr-Cyrl-RS", 0x281A},        // glibc's Serbian is Cyrillic
      {"sr_ME", "sr-Cyrl-ME", 0x301A},        // though ICU would guess Latin there
      {"uz_UZ.UTF-8", "uz-Latn-UZ", 0x0443},  // glibc's Uzbek is Latin
      {"uz_UZ@cyrillic", "uz-Cyrl-UZ", 0x0843},
      {"ha_NG", "ha-Latn-NG", 0x0468},
      {"iu_CA", "iu-Cans-CA", 0x045D},
      {"ks_IN@devanagari", "ks-Deva-IN", 0x0860},
      {"mn_MN", "mn-MN", 0x0450},         // the usual script is left out
      {"ja_JP.EUC-JP", "ja-JP", 0x0411},  // Han month names are Japanese writing
      {"zh_TW", "zh-TW", 0x0404},
      {"quz_PE", "quz-PE", 0x0C6B},  // no script known for the language
      {"ca_ES@valencia", "ca-ES-valencia", 0x0803},
      {"ca_ES.ISO-8859-15@euro", "ca-ES", 0x0403},  // @euro changes nothing
      {"de_DE@euro", "de-DE", 0x0407},
      {"de_BE.UTF-8", "de-BE", 0x0C00},  // Windows knows it, with no LCID
      {"en_DK", "en-DK", 0x0C00},
      {"be_BY@latin", "be-Latn-BY", 0x0C00},  // not be-BY, which is Cyrillic
      {"tt_RU@iqtelif", "tt-Latn-RU-iqtelif", 0x0C00},
      {"sd_IN", "sd-Arab-IN", 0x0C00},
      {"de", "de", 0x0007},                   // a neutral name stays neutral
      {"sr_BA@latin", "sr-Latn-BA", 0x181A},  // no such glibc locale: the modifier's script
      {"DE_de.utf8", "de-DE", 0x0407},
      // An alias of glibc's locale.alias is read as the name it stands for:
      // as given, then without its code set, then without its modifier too,
      // which stays; letters compared without regard to case, as glibc does.
      {"no_NO", "nb-NO", 0x0414},
      {"no_NO.UTF-8", "nb-NO", 0x0414},
      {"no_NO.ISO-8859-1", "nb-NO", 0x0414},
      {"no_NO.UTF-8@euro", "nb-NO", 0x0414},
      {"norwegian", "nb-NO", 0x0414},
      {"bokmal", "nb-NO", 0x0414},
      {"nynorsk", "nn-NO", 0x0814},
      {"Norwegian.UTF-8", "nb-NO", 0x0414},
      {"japanese.sjis", "ja-JP", 0x0411},
      {"hebrew", "he-IL", 0x040D},
      {"slovene", "sl-SI", 0x0424},
      {"catalan@valencia", "ca-ES-valencia", 0x0803},
      {"no", "no", 0x0014},  // not an alias: Norwegian, neutral
      {"nb_NO", "nb-NO", 0x0414},
  };
  for (const WindowsNameCase& c : cases) {
    platform::WindowsLocale windows = platform::WindowsLocaleOf(c.posix);
    EXPECT_EQ(windows.name, c.name) << c.posix;
    EXPECT_EQ(windows.lcid, c.lcid) << c.posix;
  }
}

TEST(UserDefaultLCID, LanguageIsIgnoredAndLocalesNeedNotBeInstalled) {
  LocaleEnvironment environment;
  const char* language = std::getenv("LANGUAGE");
  std::string savedLanguage = language != nullptr ? language : "";
  setenv("LANGUAGE", "fr_FR:ja_JP", 1);
  // Mapped by its name alone, whether the machine has generated it or not.
  environment.Set(nullptr, nullptr, "sr_RS.UTF-8@latin");
  platform::SystemLocale locale;
  EXPECT_EQ(locale.GetUserDefaultLCID(), 0x241Au);
  if (language != nullptr) {
    setenv("LANGUAGE", savedLanguage.c_str(), 1);
  } else {
    unsetenv("LANGUAGE");
  }
}

struct ConversionCase {
  const char* codeSet;
  std::u16string text;
  std::string expected;
};

TEST(NarrowInCodeSet, CharactersTheCodeSetCannotHoldBecomeOneQuestionMarkEach) {
  // A, é, メ, an emoji, a lone lead surrogate, Z.
  const std::u16string mixed = {u'A', 0x00E9, 0x30E1, 0xD83D, 0xDE00, 0xD800, u'Z'};
  const ConversionCase cases[] = {
      {"UTF-8", mixed, "A\xC3\xA9\xE3\x83\xA1\xF0\x9F\x98\x80?Z"},
      {"ISO-8859-1", mixed, "A\xE9???Z"},
      {"SHIFT_JIS", mixed, "A?\x83\x81??Z"},
      {"ANSI_X3.4-1968", mixed, "A????Z"},
      {"NO-SUCH-CODE-SET", mixed, "A????Z"},
      {"UTF-8", u"", ""},
      {"ISO-8859-1", {0xDE00, 0xD83D}, "??"},  // trail before lead: two lone surrogates
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(platform::NarrowInCodeSet(c.text, c.codeSet), c.expected) << c.codeSet;
  }
}

TEST(NarrowFromWide, UsesTheCodeSetOfTheCurrentLocale) {
  tests::ScopedLocale locale(LC_ALL, "C.UTF-8");
  ASSERT_TRUE(locale.Available());
  EXPECT_EQ(platform::NarrowFromWide(u"\u00E9t\u00E9"), "\xC3\xA9t\xC3\xA9");
  ASSERT_TRUE(locale.Set("C"));
  EXPECT_EQ(platform::NarrowFromWide(u"\u00E9t\u00E9"), "?t?");
}

TEST(WideFromUtf8, DecodesAndReplacesIllFormedSequences) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80\xFF";
  EXPECT_EQ(platform::WideFromUtf8(text.data(), text.size()), u"a\u00E9\U0001F600\uFFFD");
  EXPECT_EQ(platform::Utf8FromWide(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
}

}  // namespace
