// Random message files for the differential tests of tellan-msgcheck, in
// the ways translators get them wrong: cultures with mistyped or repeated
// identifiers, odd Neutral marks, missing, empty, repeated and misspelled
// keys, texts with references, CDATA, comments and conversions.
#ifndef TELLAN_TESTS_COMMON_RANDOMMESSAGEFILE_H
#define TELLAN_TESTS_COMMON_RANDOMMESSAGEFILE_H

#include <cstddef>
#include <random>
#include <string>

namespace expected {

// Each instance seeds its own generator, so one seed always gives the same sequence of files, and
// each call to File advances that sequence.
class RandomMessageFile {
 public:
  explicit RandomMessageFile(unsigned seed) : m_random(seed) {}

  std::string File() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Messages>\n";
    // Zero cultures is possible, which gives an empty Messages element.
    const int cultures = Pick(0, 4);
    for (int i = 0; i < cultures; ++i) xml += Culture();
    return xml + "</Messages>\n";
  }

 private:
  // Both bounds are inclusive.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

  template <std::size_t N>
  const char* OneOf(const char* const (&choices)[N]) {
    // The pick is uniform over entries, so repeated entries (the two nullptrs and the two
    // MsgBoxTitles) are chosen more often.
    return choices[static_cast<std::size_t>(Pick(0, static_cast<int>(N) - 1))];
  }

  std::string Text(bool oneLine) {
    static const char* const kPieces[] = {"Fehler",
                                          "\xC3\xBC"
                                          "ber",
                                          "\xE6\x97\xA5\xE6\x9C\xAC",
                                          "a &amp; b",
                                          "<![CDATA[x < y]]>",
                                          "%s",
                                          "%%",
                                          "%d",
                                          "100%",
                                          "&#x263A;",
                                          "Code %s!",
                                          "<!-- note -->",
                                          "  spaced  "};
    std::string text;
    // A count of 0 gives an empty text.
    const int count = Pick(0, 3);
    for (int i = 0; i < count; ++i) {
      // One-line texts join pieces with spaces; other texts use a newline one time in four.
      if (i > 0) text += oneLine || Pick(0, 3) != 0 ? " " : "\n";
      text += OneOf(kPieces);
    }
    return text;
  }

  std::string Culture() {
    static const char* const kLcids[] = {"0407",   "0411", "0409", "040C", "1031",
                                         "0x0407", "407",  "",     "0C07"};
    static const char* const kNeutral[] = {nullptr, nullptr, "true", "TRUE", "yes", " true"};
    static const char* const kKeys[] = {
        "MsgBoxTitle",     "MsgBoxOK",    "ErrVSTNoSupportFile", "ErrVSTIncNoSupportFile",
        "ErrVSTCreateLib", "msgboxtitle", "MsgBoxTitle"};
    std::string xml = "  <Culture";
    const char* lcid = OneOf(kLcids);
    // The empty entry omits the LCID attribute entirely.
    if (lcid[0] != '\0') xml += std::string(" LCID=\"") + lcid + "\"";
    // A nullptr pick, two chances in six, leaves out Neutral.
    if (const char* neutral = OneOf(kNeutral)) xml += std::string(" Neutral=\"") + neutral + "\"";
    xml += ">";
    const int messages = Pick(0, 6);
    for (int i = 0; i < messages; ++i) {
      std::string key = OneOf(kKeys);
      // Only an exact "MsgBoxTitle" gets single-line text; "msgboxtitle" does not compare equal,
      // so its text may hold newlines.
      xml += "<" + key + ">" + Text(key == "MsgBoxTitle") + "</" + key + ">";
    }
    return xml + "</Culture>\n";
  }

  std::mt19937 m_random;
};

}  // namespace expected

#endif
