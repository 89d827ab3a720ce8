// Filling a catalog from the message files: culture selection, key-by-key
// completion from the built-in texts and every fall-back, through the
// platform's own parser with the settings store and the locale faked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/ExpectedRun.h"
#include "common/ScopedLocale.h"
#include "common/ShippedCultures.h"
#include "fakes/FakeSettings.h"
#include "fakes/FakeXml.h"
#include "messages/MsgCatalog.h"
#include "messages/MsgCatalogReport.h"

namespace {

namespace fs = std::filesystem;

// Under kProductKey the settings hold InstallFolder; under its MARVO subkey they hold the parts
// from which the message-file paths are composed, which SetUp writes.
const std::string kProductKey = "Software\\ORDEX\\Vistello2";
const std::string kSettingsKey = kProductKey + "\\MARVO";

// The built-in texts that every fall-back must end in.
const std::string kTitle = expected::kTitle;
const std::string kOK = expected::kOk;
const std::string kCreateLib = expected::kCreateLib;

// The keys of the built-in table, in table order; they are used to check that each key is filled
// and that a report changes no text.
std::vector<const char*> BuiltInKeys() {
  std::vector<const char*> keys;
  for (const fixture::BuiltInMessageRow& row : fixture::kBuiltInMessages) keys.push_back(row.key);
  return keys;
}

// A culture with the given attributes and messages written as XML.
std::string Culture(const std::string& attributes, const std::string& messages) {
  // The attributes are inserted as given, so a case can pass none, only Neutral, or any spelling
  // of either.
  return "<Culture " + attributes + ">" + messages + "</Culture>";
}
std::string Title(const std::string& text) { return "<MsgBoxTitle>" + text + "</MsgBoxTitle>"; }
std::string Document(const std::string& cultures) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Messages>\n" + cultures + "\n</Messages>\n";
}

// Message files in a folder of their own, found through the settings as
// <folder>\Msg\M.xml and <folder>\Msg\N.xml.
class MessageFileTest : public ::testing::Test {
 protected:
  // The folder name joins the steady clock's count with a counter that is incremented on each
  // SetUp, so two tests never share a folder; the four settings make the catalog compose
  // <folder>\Msg\M.xml and <folder>\Msg\N.xml.
  void SetUp() override {
    static int counter = 0;
    m_folder = fs::temp_directory_path() /
               ("tellan-messages-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                std::to_string(++counter));
    fs::create_directories(m_folder / "Msg");
    settings.registry.SetString(kProductKey, "InstallFolder", m_folder.string());
    settings.registry.SetString(kSettingsKey, "AppendPath", "Msg");
    settings.registry.SetString(kSettingsKey, "XMLFileName", "M.xml");
    settings.registry.SetString(kSettingsKey, "XMLNeutralFileName", "N.xml");
  }
  // The error_code overload keeps the removal from throwing when the folder is already gone or
  // cannot be removed.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // Binary mode writes the bytes unchanged; the temporary stream is closed at the end of the
  // statement, so the file is complete before any Load reads it.
  void Write(const char* name, const std::string& content) {
    std::ofstream(m_folder / "Msg" / name, std::ios::binary) << content;
  }
  void WriteMessageFile(const std::string& content) { Write("M.xml", content); }
  void WriteNeutralFile(const std::string& content) { Write("N.xml", content); }
  // The expected paths are built with backslashes, as the catalog composes them, so that they can
  // be compared with the paths FakeXml records in xml.loads.
  std::string MessageFilePath() const { return m_folder.string() + "\\Msg\\M.xml"; }
  std::string NeutralFilePath() const { return m_folder.string() + "\\Msg\\N.xml"; }

  // Every key of the built-in table has a text after any load.
  static void ExpectEveryBuiltInKeyFilled(const CMsgCatalog& catalog) {
    // Only keys of the built-in table are checked; a key like "Custom" may be empty.
    for (const char* key : BuiltInKeys()) EXPECT_FALSE(catalog.GetText(key).empty()) << key;
  }

  // The settings fake supplies the registry and the user's LCID; the XML fake records each load
  // and can be made to lack a parser or to fail its listing.
  fakes::FakeSettings settings;
  fakes::FakeXml xml;
  fs::path m_folder;
};

// What the message file holds for one user LCID, and the title the chosen culture gives.
struct SelectionCase {
  const char* what;
  std::uint32_t userLCID;
  std::string cultures;
  std::string title;  // the title that the chosen culture gives
};

// The neutral file's only culture has LCID 0407, which no case's user matches, so the title
// "neutral file" means that neither a match nor a neutral mark was found in the message file.
TEST_F(MessageFileTest, ChoosesFirstMatchElseLastNeutralElseTheNeutralFile) {
  WriteNeutralFile(Document(Culture("LCID=\"0407\"", Title("neutral file"))));
  const std::vector<SelectionCase> cases = {
      {"first match wins", 0x0411,
       Culture("LCID=\"0411\"", Title("A")) + Culture("LCID=\"0411\"", Title("B")), "A"},
      {"match beats an earlier neutral", 0x0411,
       Culture("LCID=\"0409\" Neutral=\"true\"", Title("A")) + Culture("LCID=\"0411\"", Title("B")),
       "B"},
      {"the last of two neutral wins", 0x0C0A,
       Culture("Neutral=\"true\"", Title("A")) + Culture("Neutral=\"true\"", Title("B")) +
           Culture("LCID=\"0407\"", Title("C")),
       "B"},
      {"TRUE marks", 0x0C0A, Culture("Neutral=\"TRUE\"", Title("A")), "A"},
      {"True marks", 0x0C0A, Culture("Neutral=\"True\"", Title("A")), "A"},
      {"1 does not mark", 0x0C0A, Culture("Neutral=\"1\"", Title("A")), "neutral file"},
      {"yes does not mark", 0x0C0A, Culture("Neutral=\"yes\"", Title("A")), "neutral file"},
      {"a space before true does not mark", 0x0C0A, Culture("Neutral=\" true\"", Title("A")),
       "neutral file"},
      {"040C", 0x040C, Culture("LCID=\"040C\"", Title("A")), "A"},
      {"040c", 0x040C, Culture("LCID=\"040c\"", Title("A")), "A"},
      {"0411", 0x0411, Culture("LCID=\"0411\"", Title("A")), "A"},
      {"411", 0x0411, Culture("LCID=\"411\"", Title("A")), "A"},
      {"0x0411: the x is a 0 digit", 0x0411, Culture("LCID=\"0x0411\"", Title("A")), "A"},
      {"an absent LCID matches no real locale", 0x0409, Culture("", Title("A")), "neutral file"},
      {"more than eight digits keep the last eight", 0x0409,
       Culture("LCID=\"1000000409\"", Title("A")), "A"},
      {"sort bits must match", 0x10407,
       Culture("LCID=\"0407\"", Title("A")) + Culture("LCID=\"10407\"", Title("B")), "B"},
      {"language bits alone do not match sort bits", 0x10407, Culture("LCID=\"0407\"", Title("A")),
       "neutral file"},
      {"sort bits do not match the default sort", 0x0407, Culture("LCID=\"10407\"", Title("A")),
       "neutral file"},
      {"a Culture at any depth", 0x0411,
       "<Group><Inner>" + Culture("LCID=\"0411\"", Title("deep")) + "</Inner></Group>", "deep"},
      {"culture is not Culture", 0x0411, "<culture LCID=\"0411\">" + Title("A") + "</culture>",
       "neutral file"},
  };
  for (const SelectionCase& c : cases) {
    // The LCID is read on each Load, so it can change from case to case while the same catalog
    // setup is reused; the message file is rewritten for each case.
    settings.locale.lcid = c.userLCID;
    WriteMessageFile(Document(c.cultures));
    CMsgCatalog catalog;
    // Load returns 0 whichever culture is chosen.
    EXPECT_EQ(catalog.Load(nullptr), 0);
    EXPECT_EQ(catalog.GetText("MsgBoxTitle"), c.title) << c.what;
  }
}

// What a report hears of a load: each file given to the reader and why it
// was not read, the chosen culture, and where each key's text came from.
class RecordedDecisions : public CMsgCatalogReport {
 public:
  // Keeps only the name after the last backslash: for "C:\a\M.xml" it is "M.xml", and for a path
  // without a backslash npos + 1 wraps to 0, so the whole path is kept; a null path is recorded as
  // empty.
  void FileRead(LPCSTR pszPath, BOOL bRead, const platform::XmlLoadError& error) override {
    std::string path = pszPath != nullptr ? pszPath : "";
    files.push_back(path.substr(path.find_last_of('\\') + 1) + (bRead ? " read" : " not read"));
    reasons.push_back(error.reason);
  }
  // nIndex is the culture's position counted from 0 among the Culture elements of the file it came
  // from.
  void CultureChosen(Choice choice, long nIndex) override {
    chosen = choice;
    index = nIndex;
  }
  void TextSet(LPCSTR pszKey, Origin origin) override { origins[pszKey] = origin; }

  std::vector<std::string> files;
  std::vector<platform::XmlLoadError::Reason> reasons;
  // Initial values that stand until CultureChosen is heard.
  Choice chosen = Choice::kUserLCID;
  long index = -1;
  std::map<std::string, Origin> origins;
};

// Each case loads twice, once without a report and once with one, and the texts must match key by
// key, so a report only listens.
TEST_F(MessageFileTest, AReportHearsTheDecisionsAndChangesNoText) {
  using Choice = CMsgCatalogReport::Choice;
  using Origin = CMsgCatalogReport::Origin;
  using Reason = platform::XmlLoadError::Reason;
  WriteNeutralFile(Document(Culture("LCID=\"0407\"", Title("neutral file"))));
  struct Case {
    const char* what;
    std::string messageFile;  // empty: none
    std::vector<std::string> files;
    std::vector<Reason> reasons;
    Choice chosen;
    long index;
  };
  // The first two cases choose index 1, the second culture; the message file's "0407" in the last
  // marked case never matches 0411; and a missing or DOCTYPE message file lets the neutral file be
  // read twice, once in its place and once for its first culture.
  const Case cases[] = {
      {"the user's culture",
       Document(Culture("LCID=\"0409\"", "") + Culture("LCID=\"0411\"", Title("A"))),
       {"M.xml read"},
       {Reason::kNone},
       Choice::kUserLCID,
       1},
      {"the last marked",
       Document(Culture("Neutral=\"true\"", "") + Culture("Neutral=\"true\"", Title("B")) +
                Culture("LCID=\"0407\"", "")),
       {"M.xml read"},
       {Reason::kNone},
       Choice::kNeutralMark,
       1},
      {"the neutral file's first",
       Document(Culture("LCID=\"0407\"", "")),
       {"M.xml read", "N.xml read"},
       {Reason::kNone, Reason::kNone},
       Choice::kNeutralFileFirst,
       0},
      {"a missing file",
       "",
       {"M.xml not read", "N.xml read", "N.xml read"},
       {Reason::kMissing, Reason::kNone, Reason::kNone},
       Choice::kNeutralFileFirst,
       0},
      {"a document type",
       "<!DOCTYPE Messages>" + Document(Culture("LCID=\"0411\"", Title("A"))).substr(39),
       {"M.xml not read", "N.xml read", "N.xml read"},
       {Reason::kDocumentType, Reason::kNone, Reason::kNone},
       Choice::kNeutralFileFirst,
       0},
  };
  // 0x0411 matches neither the neutral file's 0407 nor any culture except those written with LCID
  // 0411.
  settings.locale.lcid = 0x0411;
  for (const Case& c : cases) {
    // Removing M.xml first means that an empty messageFile leaves no file at all.
    fs::remove(m_folder / "Msg" / "M.xml");
    if (!c.messageFile.empty()) WriteMessageFile(c.messageFile);
    CMsgCatalog plain;
    plain.Load(nullptr);
    CMsgCatalog reported;
    RecordedDecisions decisions;
    reported.SetReport(&decisions);
    reported.Load(nullptr);
    for (const char* key : BuiltInKeys())
      EXPECT_EQ(reported.GetText(key), plain.GetText(key)) << c.what << key;
    EXPECT_EQ(decisions.files, c.files) << c.what;
    EXPECT_EQ(decisions.reasons, c.reasons) << c.what;
    EXPECT_EQ(decisions.chosen, c.chosen) << c.what;
    EXPECT_EQ(decisions.index, c.index) << c.what;
  }

  // Origins: a text of the culture, an empty element, an absent one; and
  // every key built in when nothing can be read.
  WriteMessageFile(Document(Culture("LCID=\"0411\"", Title("A") + "<MsgBoxOK></MsgBoxOK>")));
  CMsgCatalog catalog;
  RecordedDecisions decisions;
  catalog.SetReport(&decisions);
  catalog.Load(nullptr);
  EXPECT_EQ(decisions.origins["MsgBoxTitle"], Origin::kCulture);
  EXPECT_EQ(decisions.origins["MsgBoxOK"], Origin::kBuiltInForEmpty);
  EXPECT_EQ(decisions.origins["ErrVSTCreateLib"], Origin::kBuiltInForAbsent);
  // With N.xml removed and an explicit path that does not exist, nothing can be read, so every
  // key, five reported in all, has the whole-built-in origin.
  fs::remove(m_folder / "Msg" / "N.xml");
  CMsgCatalog builtIn;
  RecordedDecisions whole;
  builtIn.SetReport(&whole);
  builtIn.Load((m_folder / "none.xml").string().c_str());
  ASSERT_EQ(whole.origins.size(), 5u);
  for (const auto& origin : whole.origins)
    EXPECT_EQ(origin.second, Origin::kBuiltInWhole) << origin.first;
}

// Each character adds one hex digit, and a character that is not hex counts as 0: "0x0411" reads
// as 0,0,0,4,1,1 = 0x411, and "41 1" as 0x4101; the value keeps 32 bits, so "123456789" loses its
// leading 1 and gives 0x23456789.
TEST_F(MessageFileTest, ParseLCIDReadsOneHexDigitPerCharacter) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"", 0},
      {"040C", 0x040C},
      {"040c", 0x040C},
      {"0411", 0x0411},
      {"411", 0x0411},
      {"0x0411", 0x0411},
      {" 411", 0x0411},
      {"-411", 0x0411},
      {"41 1", 0x4101},
      {"g", 0},
      {"10407", 0x10407},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"1FFFFFFFF", 0xFFFFFFFF},
      {"123456789", 0x23456789},
  };
  for (const auto& c : cases) EXPECT_EQ(CMsgCatalog::ParseLCID(c.first), c.second) << c.first;
}

// The messages of the culture that matches the user, and the text Lookup must give for each listed
// key.
struct CompletionCase {
  const char* what;
  std::string messages;  // of the culture that matches the user
  std::vector<std::pair<std::string, std::string>> expected;
};

// Each case's 0411 culture sits between a marked neutral 0409 culture and a later 0411 "later
// match" culture; the first match wins, and a missing key gets the built-in text, never the
// neutral culture's.
TEST_F(MessageFileTest, TheChosenCultureIsCompletedKeyByKeyFromTheBuiltInTexts) {
  settings.locale.lcid = 0x0411;
  const std::vector<CompletionCase> cases = {
      {"a missing key gets the built-in text, not the neutral culture's",
       Title("JT"),
       {{"MsgBoxTitle", "JT"}, {"ErrVSTCreateLib", kCreateLib}}},
      {"an empty culture gets every built-in text",
       "",
       {{"MsgBoxTitle", kTitle}, {"MsgBoxOK", kOK}}},
      {"an empty MsgBoxOK gets its built-in text; another empty key stays empty",
       "<MsgBoxOK></MsgBoxOK><Custom/>",
       {{"MsgBoxOK", kOK}, {"Custom", ""}}},
      {"msgboxtitle is a key of its own",
       "<msgboxtitle>lower</msgboxtitle>",
       {{"msgboxtitle", "lower"}, {"MsgBoxTitle", kTitle}}},
      {"the later of the same key wins", Title("one") + Title("two"), {{"MsgBoxTitle", "two"}}},
      {"a later empty element brings the built-in text back",
       Title("one") + "<MsgBoxTitle/>",
       {{"MsgBoxTitle", kTitle}}},
      {"comments, text and processing instructions never become messages",
       "<!--MsgBoxTitle--> stray <?MsgBoxTitle pi?>",
       {{"MsgBoxTitle", kTitle}, {"#comment", "MsgBoxTitle"}, {"#text", "stray"}}},
      {"a prefix stays part of the name",
       "<x:MsgBoxTitle xmlns:x=\"urn:x\">p</x:MsgBoxTitle>",
       {{"MsgBoxTitle", kTitle}, {"x:MsgBoxTitle", "p"}}},
      {"a text keeps its inner line breaks",
       "<ErrVSTCreateLib>\n  Line one\n\nline (%s) two\n  </ErrVSTCreateLib>",
       {{"ErrVSTCreateLib", "Line one\n\nline (%s) two"}}},
  };
  for (const CompletionCase& c : cases) {
    WriteMessageFile(Document(Culture("LCID=\"0409\" Neutral=\"true\"",
                                      Title("NT") + "<ErrVSTCreateLib>neutral</ErrVSTCreateLib>") +
                              Culture("LCID=\"0411\"", c.messages) +
                              Culture("LCID=\"0411\"", Title("later match"))));
    CMsgCatalog catalog;
    catalog.Load(nullptr);
    for (const auto& entry : c.expected) {
      CString text;
      // Lookup must find every listed key, including "Custom" with empty text and the "#comment"
      // and "#text" entries, which are stored under their node names and not under MsgBoxTitle;
      // text is trimmed at its ends, so " stray " becomes "stray", while inner line breaks are
      // kept.
      EXPECT_TRUE(catalog.Lookup(entry.first.c_str(), text)) << c.what << ": " << entry.first;
      EXPECT_EQ(text, entry.second) << c.what << ": " << entry.first;
    }
    ExpectEveryBuiltInKeyFilled(catalog);
  }
}

// The message file is tried first, and only its absence leads to the neutral file, which here has
// a matching culture at index 1.
TEST_F(MessageFileTest, AMissingMessageFileGivesWayToTheNeutralFile) {
  settings.locale.lcid = 0x0411;
  WriteNeutralFile(Document(Culture("LCID=\"0409\"", Title("first")) +
                            Culture("LCID=\"0411\"", Title("match"))));
  CMsgCatalog catalog;
  catalog.Load(nullptr);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), "match");
  EXPECT_EQ(xml.loads, (std::vector<std::string>{MessageFilePath(), NeutralFilePath()}));
}

// In the neutral file the first culture is taken even though the second matches the user and is
// marked neutral, and xml.documentsCreated shows one document for each file.
TEST_F(MessageFileTest, WithoutAMatchingOrMarkedCultureTheNeutralFilesFirstCultureIsUsed) {
  settings.locale.lcid = 0x0411;
  WriteMessageFile(Document(Culture("LCID=\"0407\"", Title("German"))));
  WriteNeutralFile(Document(Culture("LCID=\"040C\" Neutral=\"no\"", Title("first")) +
                            Culture("LCID=\"0411\" Neutral=\"true\"", Title("match"))));
  CMsgCatalog catalog;
  catalog.Load(nullptr);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), "first");
  EXPECT_EQ(xml.loads, (std::vector<std::string>{MessageFilePath(), NeutralFilePath()}));
  EXPECT_EQ(xml.documentsCreated, 2);
}

TEST_F(MessageFileTest, TheNeutralFileIsLoadedAnewWhenItWasAlreadyTheDocument) {
  // The message file is missing, so the neutral file stands in; it has no
  // matching culture, so it is loaded once more for its first culture.
  settings.locale.lcid = 0x0411;
  WriteNeutralFile(Document(Culture("LCID=\"040C\"", Title("first"))));
  CMsgCatalog catalog;
  catalog.Load(nullptr);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), "first");
  EXPECT_EQ(xml.loads,
            (std::vector<std::string>{MessageFilePath(), NeutralFilePath(), NeutralFilePath()}));
}

// The two files' contents for a case in which no culture can be used.
struct FallbackCase {
  const char* what;
  const char* messageFile;  // null: no such file
  const char* neutralFile;
};

enum class File { kMessage, kNeutral };

// Which files are loaded in order, which path the catalog's slot holds afterwards, and the title
// that results.
struct LoadOrderCase {
  const char* what;
  const char* messageFile;  // null: no such file
  const char* neutralFile;
  std::vector<File> loads;
  File pathSlotAfter;  // the last path composed
  const char* title;
};

// Each fall-back turns to the neutral file through the path slot, which so
// keeps the neutral path once one was needed; a neutral file that cannot be
// loaded is tried twice by the culture's last resort (once as asked, once as
// the fall-back of that failed load).
TEST_F(MessageFileTest, TheLoadsInOrderAndThePathSlotAfterEachFallBack) {
  settings.locale.lcid = 0x0411;
  const std::string match = Document(Culture("LCID=\"0411\"", Title("match")));
  const std::string unmatched = Document(Culture("LCID=\"0407\"", Title("German")));
  const std::vector<LoadOrderCase> cases = {
      {"the message file matches",
       match.c_str(),
       nullptr,
       {File::kMessage},
       File::kMessage,
       "match"},
      {"message file missing, neutral file matches",
       nullptr,
       match.c_str(),
       {File::kMessage, File::kNeutral},
       File::kNeutral,
       "match"},
      {"no usable culture, neutral file's first",
       unmatched.c_str(),
       unmatched.c_str(),
       {File::kMessage, File::kNeutral},
       File::kNeutral,
       "German"},
      {"no usable culture, neutral file missing",
       unmatched.c_str(),
       nullptr,
       {File::kMessage, File::kNeutral, File::kNeutral},
       File::kNeutral,
       kTitle.c_str()},
      {"no usable culture, neutral file not well-formed",
       unmatched.c_str(),
       "<Messages>",
       {File::kMessage, File::kNeutral, File::kNeutral},
       File::kNeutral,
       kTitle.c_str()},
      {"both files missing",
       nullptr,
       nullptr,
       {File::kMessage, File::kNeutral},
       File::kNeutral,
       kTitle.c_str()},
  };
  for (const LoadOrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    // The error_code overload lets a case start with no file without throwing.
    fs::remove(m_folder / "Msg" / "M.xml", ignored);
    fs::remove(m_folder / "Msg" / "N.xml", ignored);
    if (c.messageFile != nullptr) WriteMessageFile(c.messageFile);
    if (c.neutralFile != nullptr) WriteNeutralFile(c.neutralFile);
    // xml belongs to the fixture and persists across cases, so its record is cleared for each one.
    xml.loads.clear();
    CMsgCatalog catalog;
    EXPECT_EQ(catalog.Load(nullptr), 0);
    std::vector<std::string> expectedLoads;
    for (File file : c.loads) {
      expectedLoads.push_back(file == File::kMessage ? MessageFilePath() : NeutralFilePath());
    }
    EXPECT_EQ(xml.loads, expectedLoads);
    // m_szPath is compared as a C string with the last path composed.
    EXPECT_STREQ(catalog.m_szPath, c.pathSlotAfter == File::kMessage ? MessageFilePath().c_str()
                                                                     : NeutralFilePath().c_str());
    EXPECT_EQ(catalog.GetText("MsgBoxTitle"), c.title);
    ExpectEveryBuiltInKeyFilled(catalog);
  }
}

// The neutral file in the first case has a MsgBoxTitle only inside <Other>, which is not a
// Culture, so its "outside" title is never used.
TEST_F(MessageFileTest, EveryKeyGetsItsBuiltInTextWhenNoCultureCanBeUsed) {
  settings.locale.lcid = 0x0411;
  const std::string unmatched = Document(Culture("LCID=\"0407\"", Title("German")));
  const std::string noCulture = Document("<Other>" + Title("outside") + "</Other>");
  const std::vector<FallbackCase> cases = {
      {"neutral file without Culture", unmatched.c_str(), noCulture.c_str()},
      {"no culture anywhere", noCulture.c_str(), noCulture.c_str()},
      {"neutral file missing", unmatched.c_str(), nullptr},
      {"no file at all", nullptr, nullptr},
      {"neither file well-formed", "<Messages>", "<Messages>"},
  };
  for (const FallbackCase& c : cases) {
    std::error_code ignored;
    fs::remove(m_folder / "Msg" / "M.xml", ignored);
    fs::remove(m_folder / "Msg" / "N.xml", ignored);
    if (c.messageFile != nullptr) WriteMessageFile(c.messageFile);
    if (c.neutralFile != nullptr) WriteNeutralFile(c.neutralFile);
    CMsgCatalog catalog;
    EXPECT_EQ(catalog.Load(nullptr), 0);
    EXPECT_EQ(catalog.GetText("MsgBoxTitle"), kTitle) << c.what;
    EXPECT_EQ(catalog.GetText("ErrVSTCreateLib"), kCreateLib) << c.what;
  }
}

// The message file lacks its closing </Messages>, so it is not well-formed, and the neutral file's
// matching culture gives the title.
TEST_F(MessageFileTest, ANotWellFormedMessageFileGivesWayToTheNeutralFile) {
  settings.locale.lcid = 0x0411;
  WriteMessageFile("<Messages>" + Culture("LCID=\"0411\"", Title("broken")));
  WriteNeutralFile(Document(Culture("LCID=\"0411\"", Title("neutral"))));
  CMsgCatalog catalog;
  catalog.Load(nullptr);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), "neutral");
}

// With no parser, no file is loaded at all, and Load still returns 0.
TEST_F(MessageFileTest, WithoutAParserEveryKeyGetsItsBuiltInText) {
  WriteMessageFile(Document(Culture("LCID=\"0409\"", Title("file"))));
  xml.noParser = true;
  CMsgCatalog catalog;
  EXPECT_EQ(catalog.Load(nullptr), 0);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), kTitle);
  EXPECT_TRUE(xml.loads.empty());
}

// When listing the cultures fails, the neutral file is never loaded, although it exists and
// matches; every text comes from the built-in table.
TEST_F(MessageFileTest, ACultureListThatFailsEndsInBuiltInTextsWithoutTheNeutralFile) {
  settings.locale.lcid = 0x0409;
  WriteMessageFile(Document(Culture("LCID=\"0409\"", Title("file"))));
  WriteNeutralFile(Document(Culture("LCID=\"0409\"", Title("neutral"))));
  xml.listingFails = true;
  CMsgCatalog catalog;
  catalog.Load(nullptr);
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), kTitle);
  EXPECT_EQ(xml.loads, std::vector<std::string>{MessageFilePath()});
}

// The explicit path replaces the one composed from the settings, and it is the only file loaded.
TEST_F(MessageFileTest, AnExplicitPathIsLoadedInsteadOfTheSettingsOne) {
  settings.locale.lcid = 0x0409;
  WriteMessageFile(Document(Culture("LCID=\"0409\"", Title("settings"))));
  Write("other.xml", Document(Culture("LCID=\"0409\"", Title("explicit"))));
  const std::string other = (m_folder / "Msg" / "other.xml").string();
  CMsgCatalog catalog;
  catalog.Load(other.c_str());
  EXPECT_EQ(catalog.GetText("MsgBoxTitle"), "explicit");
  EXPECT_EQ(xml.loads, std::vector<std::string>{other});
}

// The first catalog keeps "before" after the file is rewritten, so a catalog holds its texts from
// its own Load.
TEST_F(MessageFileTest, EachLoadReadsTheFileAnew) {
  settings.locale.lcid = 0x0409;
  WriteMessageFile(Document(Culture("LCID=\"0409\"", Title("before"))));
  CMsgCatalog first;
  first.Load(nullptr);
  WriteMessageFile(Document(Culture("LCID=\"0409\"", Title("after"))));
  CMsgCatalog second;
  second.Load(nullptr);
  EXPECT_EQ(first.GetText("MsgBoxTitle"), "before");
  EXPECT_EQ(second.GetText("MsgBoxTitle"), "after");
}

// Each file must end in the built-in title within five seconds.
TEST_F(MessageFileTest, HostileMessageFilesEndInTheBuiltInTexts) {
  settings.locale.lcid = 0x0409;
  const char* names[] = {"billion-laughs.xml", "entity-multiplication.xml", "external-entity.xml",
                         "external-dtd.xml", "network-dtd.xml"};
  for (const char* name : names) {
    fs::copy_file(fs::path(TELLAN_TEST_DATA_DIR) / "xml" / name, m_folder / "Msg" / "M.xml",
                  fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    CMsgCatalog catalog;
    catalog.Load(nullptr);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // An expanded entity would be far too long to print.
    const CString title = catalog.GetText("MsgBoxTitle");
    // The title is printed only as its size and its first 40 bytes.
    EXPECT_TRUE(title == kTitle) << name << ": a title of " << title.size()
                                 << " bytes: " << title.substr(0, 40);
    EXPECT_LT(elapsed.count(), 5.0) << name;
  }
}

// The shipped files: every culture complete, with the built-in line structure
// and one "%s" where the code goes.
TEST_F(MessageFileTest, TheShippedMessageFilesHaveEveryCultureComplete) {
  // The shipped files are found two directories above the test data directory.
  const fs::path shipped = fs::path(TELLAN_TEST_DATA_DIR) / ".." / ".." / "examples" / "messages";
  fs::copy_file(shipped / "messages.xml", m_folder / "Msg" / "M.xml");
  fs::copy_file(shipped / "messages-neutral.xml", m_folder / "Msg" / "N.xml");
  // Without a UTF-8 locale the Japanese texts arrive as '?'s.
  tests::ScopedLocale locale(LC_ALL, "C.UTF-8");

  // Each row pairs a user LCID with the shipped culture that user must see.
  for (const expected::CultureShown& row : expected::kCultureShownFor) {
    const std::uint32_t lcid = row.userLcid;
    SCOPED_TRACE(::testing::Message() << std::hex << lcid);
    const expected::ShippedCulture& culture = *row.culture;
    settings.locale.lcid = lcid;
    CMsgCatalog catalog;
    catalog.Load(nullptr);
    // The Japanese text is compared only when the UTF-8 locale is available, since otherwise it
    // arrives as question marks.
    if (locale.Available() || lcid != 0x0411) {
      EXPECT_EQ(catalog.GetText("ErrVSTCreateLib"), culture.createLibFormat);
    }
    EXPECT_EQ(catalog.GetText("MsgBoxTitle"), kTitle);
    for (const char* key : {"ErrVSTNoSupportFile", "ErrVSTIncNoSupportFile"}) {
      const CString text = catalog.GetText(key);
      // Seven line breaks, and the first of them starts a blank line: find("\n\n") equals
      // find('\n') only when the first break is followed by another.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << key;
      EXPECT_EQ(text.find("\n\n"), text.find('\n')) << key;
    }
  }
  // The English texts are the built-in ones, line for line.
  settings.locale.lcid = 0x0409;
  CMsgCatalog english;
  english.Load(nullptr);
  CMsgCatalog builtIn;
  // FillFromBuiltIn alone gives the reference texts, with no file read.
  builtIn.FillFromBuiltIn();
  for (const char* key : BuiltInKeys())
    EXPECT_EQ(english.GetText(key), builtIn.GetText(key)) << key;
  // The neutral file alone is English too.
  fs::remove(m_folder / "Msg" / "M.xml");
  CMsgCatalog neutral;
  neutral.Load(nullptr);
  for (const char* key : BuiltInKeys())
    EXPECT_EQ(neutral.GetText(key), builtIn.GetText(key)) << key;
}

}  // namespace
