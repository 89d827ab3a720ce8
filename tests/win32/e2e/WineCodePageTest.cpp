// The box as the user reads it when the user's locale and the system's code
// page for programs that are not Unicode differ (a Japanese user on a
// Western system, a German user on a Japanese one): the catalog converts the
// texts to the code page of the user's locale, and the box must read them
// back in that same code page, whatever the system's is.
//
// Wine takes the user's locale from LC_MESSAGES and the system's (and with
// it the ANSI code page) from LC_CTYPE, for the whole test process and the
// programs it starts; ctest runs WineCodePage once per pair
// (TELLAN_WINE_EXPECTED_LCID and TELLAN_WINE_EXPECTED_ACP say which).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "WineRun.h"
#include "WineSettings.h"
#include "common/SettingsStore.h"

namespace {

using winrun::ImportedSettings;
using winrun::RunResult;
using winrun::Sandbox;

struct UserText {
  DWORD lcid;
  const char* title;
  const char* noSupportFile;
};

// Each text holds letters that only the user's own code page has.
const UserText kUserTexts[] = {
    {0x0411, "エラー", "一部のファイルはサポートされていません。"},
    {0x0407, "Hinweis", "Einige Dateien werden nicht unterstützt (Größe, Maße)."},
    {0x0415, "Błąd", "Niektóre pliki nie są obsługiwane (źródło, łódź)."},
    {0x0419, "Ошибка", "Некоторые файлы не поддерживаются."},
};

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  std::string text(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                   '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &text[0], static_cast<int>(text.size()),
                        nullptr, nullptr);
  return text;
}

// A message file with the user's culture alone, written in UTF-8.
std::string MessageFileFor(const UserText& user) {
  char lcid[16];
  std::snprintf(lcid, sizeof lcid, "%04lX", user.lcid);
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<M><Culture LCID=\"") + lcid +
         "\"><MsgBoxTitle>" + user.title + "</MsgBoxTitle><ErrVSTNoSupportFile>" +
         user.noSupportFile + "</ErrVSTNoSupportFile></Culture></M>\n";
}

TEST(WineCodePage, TheBoxReadsInTheUsersLanguageWhateverTheSystemCodePage) {
  const DWORD lcid = ::GetUserDefaultLCID();
  const UINT acp = ::GetACP();
  const char* expectedLcid = std::getenv("TELLAN_WINE_EXPECTED_LCID");
  const char* expectedAcp = std::getenv("TELLAN_WINE_EXPECTED_ACP");
  ASSERT_NE(expectedLcid, nullptr);
  ASSERT_NE(expectedAcp, nullptr);
  ASSERT_EQ(lcid, std::strtoul(expectedLcid, nullptr, 16)) << "LC_MESSAGES did not reach Wine";
  ASSERT_EQ(acp, std::strtoul(expectedAcp, nullptr, 10)) << "LC_CTYPE did not reach Wine";

  const UserText* user = nullptr;
  for (const UserText& text : kUserTexts) {
    if (text.lcid == lcid) user = &text;
  }
  ASSERT_NE(user, nullptr) << std::hex << lcid << ": no text for this user";
  char label[64];
  std::snprintf(label, sizeof label, "user LCID %04lX, system code page %u", lcid, acp);

  Sandbox sandbox;
  ::CreateDirectoryA(sandbox.Path("msg").c_str(), nullptr);
  sandbox.WriteFile("msg\\M.xml", MessageFileFor(*user));
  {
    ImportedSettings settings(sandbox,
                              expected::SettingsStoreText(sandbox.Dir(), "msg", "M.xml", "N.xml"));
    ASSERT_EQ(settings.ImportResult(), 0) << label;

    RunResult run = sandbox.Run({"fcc", sandbox.WriteFile("photos.txt", "")});
    EXPECT_TRUE(run.exited) << label;
    EXPECT_EQ(run.exitCode, 0u) << label;
    ASSERT_EQ(run.boxes.size(), 1u) << label;
    // What the window shows, as Unicode: the text the user reads.
    const std::string shownTitle = Utf8FromWide(run.boxes[0].wideTitle);
    const std::string shownText = Utf8FromWide(run.boxes[0].wideText);
    EXPECT_EQ(shownTitle, user->title) << label << "; the box's title reads: " << shownTitle;
    EXPECT_EQ(shownText, user->noSupportFile) << label << "; the box reads: " << shownText;
  }
  ::DeleteFileA(sandbox.Path("msg\\M.xml").c_str());
  ::RemoveDirectoryA(sandbox.Path("msg").c_str());
}

}  // namespace
