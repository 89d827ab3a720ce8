// Localized boxes: the shipped settings store and message files, the user's
// locale from the environment, and the built-in texts when nothing can be used.
#include <gtest/gtest.h>

#include "common/ExpectedRun.h"
#include "common/ShippedCultures.h"
#include "common/SettingsStore.h"
#include "e2e/Harness.h"
#include "e2e/Photos.h"

namespace {

using e2e::RunOptions;
using e2e::RunResult;
using e2e::Sandbox;

const std::string kExampleStore = std::string(TELLAN_EXAMPLES_BUILD_DIR) + "/vistello.reg";

RunResult RunWithEmptyList(const Sandbox& box, std::map<std::string, std::string> env) {
  std::string list = box.WriteFile("photos.txt", "");
  return box.Run(RunOptions({"fcc", list}, std::move(env)));
}

TEST(Localized, TheCultureOfTheUsersLocaleIsShown) {
  for (const expected::ShippedCulture& c : expected::kShippedCultures) {
    SCOPED_TRACE(c.locale);
    Sandbox box;
    RunResult run =
        RunWithEmptyList(box, {{"LANG", c.locale}, {"TELLAN_REGISTRY_FILE", kExampleStore}});
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_EQ(run.boxes.size(), 1u) << run.terminal;
    EXPECT_EQ(run.boxes[0].title, expected::kTitle);
    EXPECT_EQ(run.boxes[0].text.rfind(c.noSupportFileStart, 0), 0u) << run.boxes[0].text;

    std::string list = box.WriteFile("photos.txt", e2e::AcceptedPhoto(0) + "\n");
    RunResult failed = box.Run(RunOptions({"fcc", list}, {{"LANG", c.locale},
                                                          {"TELLAN_REGISTRY_FILE", kExampleStore},
                                                          {"VSLIB_CREATE_RESULT", "-5"}}));
    ASSERT_EQ(failed.boxes.size(), 1u);
    EXPECT_EQ(failed.boxes[0].text, expected::CreateLibText(c, -5));
  }
}

// A store and message file of the test's own, so that the file's texts and
// the built-in ones can be told apart.
std::string WriteStore(const Sandbox& box, const std::string& messagesXml) {
  box.WriteFile("product/msg/M.xml", messagesXml);
  return box.WriteFile("settings.reg",
                       expected::SettingsStoreText(box.Path("product"), "msg", "M.xml", "N.xml"));
}

// The culture a Windows user of the same locale gets: the script named by the
// modifier or written by glibc's locale, a variant, and no identifier at all
// (the custom default) where Microsoft assigns none, not the language's
// neutral one. The locales need not be installed.
TEST(Localized, TheCultureIsTheOneOfTheWindowsLocaleOfTheSameName) {
  Sandbox box;
  std::string store =
      WriteStore(box,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<M>"
                 "<Culture LCID=\"7C1A\"><MsgBoxTitle>Serbian</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"241A\"><MsgBoxTitle>Serbian Latin</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"281A\"><MsgBoxTitle>Serbian Cyrillic</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"0443\"><MsgBoxTitle>Uzbek Latin</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"0843\"><MsgBoxTitle>Uzbek Cyrillic</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"0403\"><MsgBoxTitle>Catalan</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"0803\"><MsgBoxTitle>Valencian</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"0007\"><MsgBoxTitle>German</MsgBoxTitle></Culture>"
                 "<Culture LCID=\"0009\"><MsgBoxTitle>English</MsgBoxTitle></Culture>"
                 "<Culture Neutral=\"true\"><MsgBoxTitle>Neutral</MsgBoxTitle></Culture>"
                 "</M>\n");
  struct Row {
    const char* lang;
    const char* language;  // LANGUAGE, which plays no part
    const char* title;
  };
  const Row rows[] = {
      {"sr_RS.UTF-8@latin", nullptr, "Serbian Latin"},
      {"sr_RS.UTF-8", nullptr, "Serbian Cyrillic"},
      {"uz_UZ.UTF-8", nullptr, "Uzbek Latin"},
      {"uz_UZ.UTF-8@cyrillic", nullptr, "Uzbek Cyrillic"},
      {"ca_ES.UTF-8@valencia", "sr_RS@latin", "Valencian"},
      {"ca_ES.ISO-8859-15@euro", nullptr, "Catalan"},
      {"de_BE.UTF-8", nullptr, "Neutral"},
      {"en_DK.UTF-8", nullptr, "Neutral"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lang);
    std::map<std::string, std::string> env = {{"LANG", row.lang}, {"TELLAN_REGISTRY_FILE", store}};
    if (row.language != nullptr) env["LANGUAGE"] = row.language;
    RunResult run = RunWithEmptyList(box, env);
    ASSERT_EQ(run.boxes.size(), 1u) << run.terminal;
    EXPECT_EQ(run.boxes[0].title, row.title);
  }
}

// UTF-16LE with its byte-order mark, as regedit exports; ASCII text only.
std::string Utf16File(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// A settings file as regedit's importer takes it, with comments after values,
// key lines and a continuing backslash, and a blank line inside a value.
// A message file whose texts carry what a terminal acts on (CSI, OSC, ST,
// DEL, a right-to-left override): the terminal and standard error show it
// escaped, and no such character reaches either.
TEST(Localized, ControlsFromAMessageFileAreShownEscapedOnTheTerminalAndStandardError) {
  Sandbox box;
  const std::string store = WriteStore(
      box,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><M><Culture LCID=\"0407\">"
      "<MsgBoxTitle>T&#x9D;0;owned&#x9C;</MsgBoxTitle>"
      "<ErrVSTNoSupportFile>A&#x9B;2J&#x7F;B&#x202E;cba</ErrVSTNoSupportFile></Culture></M>\n");
  const std::string list = box.WriteFile("photos.txt", "");
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "standard error");
    RunOptions options({"fcc", list}, {{"LANG", "de_DE.UTF-8"}, {"TELLAN_REGISTRY_FILE", store}});
    options.withTerminal = terminal;
    RunResult run = box.Run(options);
    EXPECT_EQ(run.exitStatus, 0);
    const std::string shown = terminal ? run.terminal : run.errorOutput;
    EXPECT_NE(shown.find("T<U+009D>0;owned<U+009C>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("A<U+009B>2J<U+007F>B<U+202E>cba"), std::string::npos) << shown;
    for (const char* sent : {"\xC2\x9B", "\xC2\x9D", "\xC2\x9C", "\x7F", "\xE2\x80\xAE"})
      EXPECT_EQ(shown.find(sent), std::string::npos);
  }
}

TEST(Localized, SettingsWithTheImportersCommentsAndBlankLinesAreRead) {
  Sandbox box;
  box.WriteFile(
      "product/msg/M.xml",
      "<?xml version=\"1.0\"?><M><Culture LCID=\"0407\"><MsgBoxTitle>Aus der Datei</MsgBoxTitle>"
      "</Culture></M>\n");
  // AppendPath "msg" as regedit exports REG_SZ: UTF-16LE bytes.
  std::string store = box.WriteFile(
      "settings.reg",
      Utf16File("Windows Registry Editor Version 5.00\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2] ; the product\r\n"
                "\"InstallFolder\"=" +
                expected::RegString(box.Path("product")) +
                " ; where it is\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2\\MARVO]\r\n"
                "\"AppendPath\"=hex(1):6d,00,\\;continued\r\n\r\n  73,00,67,00,00,00\r\n"
                "\"XMLFileName\"=\"M.xml\" ; note\r\n"));
  RunResult run = RunWithEmptyList(box, {{"LANG", "de_DE.UTF-8"}, {"TELLAN_REGISTRY_FILE", store}});
  ASSERT_EQ(run.boxes.size(), 1u) << run.terminal;
  EXPECT_EQ(run.boxes[0].title, "Aus der Datei");
}

TEST(Localized, MissingKeysAndUnusableSettingsFallBackToTheBuiltInTexts) {
  Sandbox box;
  std::string store =
      WriteStore(box,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<M><Culture LCID=\"0407\"><MsgBoxTitle>Titel &amp; mehr</MsgBoxTitle>"
                 "<ErrVSTNoSupportFile></ErrVSTNoSupportFile></Culture></M>\n");

  RunResult fromFile =
      RunWithEmptyList(box, {{"LANG", "de_DE.UTF-8"}, {"TELLAN_REGISTRY_FILE", store}});
  ASSERT_EQ(fromFile.boxes.size(), 1u) << fromFile.terminal;
  EXPECT_EQ(fromFile.boxes[0].title, "Titel & mehr");
  EXPECT_EQ(fromFile.boxes[0].text, expected::kNoSupportFile);  // the empty text asks for it

  // No culture for the locale, none marked, and no neutral file: built-in.
  RunResult noCulture =
      RunWithEmptyList(box, {{"LANG", "ja_JP.UTF-8"}, {"TELLAN_REGISTRY_FILE", store}});
  ASSERT_EQ(noCulture.boxes.size(), 1u);
  EXPECT_EQ(noCulture.boxes[0].title, expected::kTitle);

  // No settings store at all: built-in, and nothing else is said.
  RunResult noStore = RunWithEmptyList(
      box, {{"LANG", "de_DE.UTF-8"}, {"TELLAN_REGISTRY_FILE", box.Path("none.reg")}});
  ASSERT_EQ(noStore.boxes.size(), 1u);
  EXPECT_EQ(noStore.boxes[0].title, expected::kTitle);
  EXPECT_EQ(noStore.boxes[0].text, expected::kNoSupportFile);
  EXPECT_EQ(noStore.exitStatus, 0);
}

}  // namespace
