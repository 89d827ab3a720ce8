// The message file paths composed from the settings store.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fakes/FakeSettings.h"
#include "messages/MsgCatalog.h"
#include "settings/RegSettings.h"

namespace {

// InstallFolder is read from kProductKey. AppendPath, the two file names and Mode are read from
// its subkey kSettingsKey, which may sit in a different registry view.
const std::string kProductKey = "Software\\ORDEX\\Vistello2";
const std::string kSettingsKey = kProductKey + "\\MARVO";
// Every recorded open is compared against one of these masks. The static_assert pins their values
// so the expectations below check exact masks; the 64-bit flag adds 0x100.
constexpr std::uint32_t kRead = KEY_READ;
constexpr std::uint32_t kRead64 = KEY_READ | KEY_WOW64_64KEY;
static_assert(kRead == 0x20019 && kRead64 == 0x20119,
              "the access masks the settings are read with");

// Appends one zero byte, so the value is stored the way a terminated registry string is. For
// example, Str("Msg") stores 4 bytes, while a bare "Msg" stores 3 with no terminator.
std::string Str(const std::string& text) { return text + std::string(1, '\0'); }

// Writes only the values whose pointer is non-null, so a null leaves that value absent.
// InstallFolder always goes to the default view. The three settings values go to the 64-bit view
// when settingsIn64View is set, which lets a test put them only in one view.
void Install(fakes::FakeRegistry& registry, const std::string* installFolder,
             const std::string* appendPath, const std::string* fileName,
             const std::string* neutralFileName, bool settingsIn64View = false) {
  if (installFolder != nullptr) registry.SetValue(kProductKey, "InstallFolder", *installFolder);
  if (appendPath != nullptr) {
    registry.SetValue(kSettingsKey, "AppendPath", *appendPath, settingsIn64View);
  }
  if (fileName != nullptr) {
    registry.SetValue(kSettingsKey, "XMLFileName", *fileName, settingsIn64View);
  }
  if (neutralFileName != nullptr) {
    registry.SetValue(kSettingsKey, "XMLNeutralFileName", *neutralFileName, settingsIn64View);
  }
}

// One row of the path table: the raw bytes stored for each value and the full path expected. An
// empty expected path means the slot is left empty.
struct PathCase {
  const char* what;
  std::string installFolder;
  std::string appendPath;
  std::string fileName;
  std::string expected;
};

// Worked length: 245 folder bytes + 1 + 4 ("abcd") + 1 + 8 ("12345678") make 259 characters, which
// fit with their terminating zero in 260 bytes. A nine-character file name makes 260, and the slot
// stays empty. A trailing backslash on the folder is not trimmed, and an empty AppendPath still
// gets a separator on both sides, so both of those rows expect a doubled backslash.
TEST(MessageFilePath, ComposesFolderAppendPathAndFileNameOrLeavesTheSlotEmpty) {
  const std::string folder245(245, 'f');
  const std::vector<PathCase> cases = {
      {"plain", Str("C:\\P"), Str("Msg"), Str("M.xml"), "C:\\P\\Msg\\M.xml"},
      {"folder ending in a backslash", Str("C:\\P\\"), Str("Msg"), Str("M.xml"),
       "C:\\P\\\\Msg\\M.xml"},
      {"empty AppendPath", Str("C:\\P"), Str(""), Str("M.xml"), "C:\\P\\\\M.xml"},
      {"values stored without their zero", "C:\\P", "Msg", "M.xml", "C:\\P\\Msg\\M.xml"},
      {"text ends at the first zero byte", Str("C:\\P") + "junk", Str("Msg") + "x",
       Str("M.xml") + "yz", "C:\\P\\Msg\\M.xml"},
      {"InstallFolder of 260 bytes", Str(std::string(259, 'f')), Str(""), Str(""), ""},
      {"file name of 260 bytes", Str("C:\\P"), Str("Msg"), std::string(260, 'n'), ""},
      {"path of 259 bytes", Str(folder245), Str("abcd"), Str("12345678"),
       folder245 + "\\abcd\\12345678"},
      {"path of 260 bytes", Str(folder245), Str("abcd"), Str("123456789"), ""},
  };
  // A fresh FakeSettings per row keeps one row's values out of the next. The file name is also
  // stored as XMLNeutralFileName, though only the non-neutral path is checked.
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeSettings settings;
    Install(settings.registry, &c.installFolder, &c.appendPath, &c.fileName, &c.fileName);
    CMsgCatalog catalog;
    // The returned text and m_szPath must agree, so a failed read must leave the member empty as
    // well as the return value.
    EXPECT_EQ(std::string(catalog.GetMessageFilePath(FALSE)), c.expected);
    EXPECT_EQ(std::string(catalog.m_szPath), c.expected);
    // openHandles counts keys opened and not yet closed. Zero shows that every key is closed on
    // the failing rows as well as on success.
    EXPECT_EQ(settings.registry.openHandles, 0);
  }
}

// The neutral path shares InstallFolder and AppendPath and differs only in taking
// XMLNeutralFileName. Each result is compared before the next call, because the second call
// replaces the slot.
TEST(MessageFilePath, NeutralFileHasItsOwnNameAndReplacesTheSlot) {
  fakes::FakeSettings settings;
  const std::string folder = Str("C:\\P"), append = Str("Msg"), file = Str("M.xml"),
                    neutral = Str("N.xml");
  Install(settings.registry, &folder, &append, &file, &neutral);
  CMsgCatalog catalog;
  EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "C:\\P\\Msg\\M.xml");
  EXPECT_STREQ(catalog.GetMessageFilePath(TRUE), "C:\\P\\Msg\\N.xml");
  EXPECT_EQ(settings.registry.openHandles, 0);
}

TEST(MessageFilePath, MissingValuesOrKeysLeaveTheSlotEmpty) {
  const std::string folder = Str("C:\\P"), append = Str("Msg"), file = Str("M.xml");
  {
    SCOPED_TRACE("no XMLNeutralFileName: only the neutral path is empty");
    fakes::FakeSettings settings;
    Install(settings.registry, &folder, &append, &file, nullptr);
    CMsgCatalog catalog;
    EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "C:\\P\\Msg\\M.xml");
    EXPECT_STREQ(catalog.GetMessageFilePath(TRUE), "");
    EXPECT_EQ(settings.registry.openHandles, 0);
  }
  struct Missing {
    const char* what;
    const std::string* installFolder;
    const std::string* appendPath;
  };
  // InstallFolder and AppendPath feed both paths, so losing either one empties the FALSE and the
  // TRUE result alike.
  const Missing cases[] = {{"no InstallFolder", nullptr, &append},
                           {"no AppendPath", &folder, nullptr}};
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeSettings settings;
    Install(settings.registry, c.installFolder, c.appendPath, &file, &file);
    CMsgCatalog catalog;
    EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "");
    EXPECT_STREQ(catalog.GetMessageFilePath(TRUE), "");
    EXPECT_EQ(settings.registry.openHandles, 0);
  }
  {
    SCOPED_TRACE("no product key at all");
    fakes::FakeSettings settings;
    // The settings key is filled in but the product key is never created, so only the product
    // key's absence can empty the path.
    settings.registry.SetString(kSettingsKey, "AppendPath", "Msg");
    settings.registry.SetString(kSettingsKey, "XMLFileName", "M.xml");
    CMsgCatalog catalog;
    EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "");
    // There is exactly one open, and it is on the product key. The product key is read first, and
    // its failure stops the composition before the settings key is opened.
    ASSERT_EQ(settings.registry.opens.size(), 1u);
    EXPECT_EQ(settings.registry.opens[0].keyPath, kProductKey);
  }
}

// A process state paired with the access mask that every open of the settings key must then use.
struct ViewCase {
  const char* what;
  bool wow64;
  std::uint32_t settingsAccess;
};

TEST(MessageFilePath, SettingsKeyIsReadInThe64BitViewOnlyUnderWow64) {
  // Where the WOW64 test cannot be made, the process counts as not running
  // under WOW64: the same row as 32-bit Windows.
  const ViewCase cases[] = {
      {"not under WOW64", false, kRead},
      {"under WOW64", true, kRead64},
  };
  const std::string folder = Str("C:\\P"), append = Str("Msg"), file = Str("M.xml");
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakeSettings settings;
    settings.process.wow64 = c.wow64;
    // The product key lives only in the default view, the settings key only
    // in the view that must be read.
    Install(settings.registry, &folder, &append, &file, &file, c.settingsAccess == kRead64);
    CMsgCatalog catalog;
    EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "C:\\P\\Msg\\M.xml");
    const auto& opens = settings.registry.opens;
    // Three opens come in order: the product key once with plain KEY_READ, then the settings key
    // twice with the view-dependent mask. The product key never takes the 64-bit flag.
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].keyPath, kProductKey);
    EXPECT_EQ(opens[0].access, kRead);
    for (std::size_t i = 1; i < opens.size(); ++i) {
      EXPECT_EQ(opens[i].keyPath, kSettingsKey);
      EXPECT_EQ(opens[i].access, c.settingsAccess);
    }
    EXPECT_EQ(settings.registry.openHandles, 0);
  }
}

// The settings exist only in the 32-bit view, but under WOW64 the read goes to the 64-bit view and
// does not fall back, so the path comes back empty.
TEST(MessageFilePath, UnderWow64ASettingsKeyOnlyInThe32BitViewIsNotFound) {
  fakes::FakeSettings settings;
  settings.process.wow64 = true;
  const std::string folder = Str("C:\\P"), append = Str("Msg"), file = Str("M.xml");
  Install(settings.registry, &folder, &append, &file, &file, false);
  CMsgCatalog catalog;
  EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "");
  EXPECT_EQ(settings.registry.openHandles, 0);
}

TEST(RegSettings, ReadValueRefusesValuesThatDoNotFitStrictlyAndLeavesTheBufferAlone) {
  struct SizeCase {
    std::string stored;
    bool accepted;
  };
  // Both accepted rows store 259 bytes and both refused rows store 260. The limit is therefore on
  // stored size, one less than the 260-byte buffer, whether or not the data ends in a zero.
  const SizeCase cases[] = {
      {Str(std::string(258, 'v')), true},  // 259 bytes with its zero
      {std::string(259, 'v'), true},       // 259 bytes, terminated in the 260th
      {Str(std::string(259, 'v')), false},
      {std::string(260, 'v'), false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.stored.size());
    fakes::FakeSettings settings;
    settings.registry.SetValue(kSettingsKey, "AppendPath", c.stored);
    char buffer[260];
    // The '#' fill reveals any write. On a refusal, all 260 bytes must still be '#'.
    std::memset(buffer, '#', sizeof buffer);
    CRegSettings reg;
    EXPECT_EQ(reg.ReadValue("AppendPath", buffer, sizeof buffer, FALSE), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      // The expected text stops at the first zero, which matches a stored terminator when there is
      // one.
      EXPECT_EQ(std::string(buffer), c.stored.substr(0, c.stored.find('\0')));
    } else {
      EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(260, '#'));
    }
    EXPECT_EQ(settings.registry.openHandles, 0);
  }
}

TEST(RegSettings, MessageFolderLengthRuleCountsInstallFolderStoredSizeAndAppendPath) {
  // 200 stored bytes + 58 + 2 = 260 fits; one byte more does not.
  const std::string installFolder(199, 'i');
  // Worked: 199 characters stored with their zero make 200 bytes. With 58 append characters the
  // folder text is 199 + 1 + 58 = 258 characters. With 59, the rule's total reaches 261, so
  // GetMessageFolder returns FALSE.
  for (std::size_t appendLength : {std::size_t{58}, std::size_t{59}}) {
    SCOPED_TRACE(appendLength);
    fakes::FakeSettings settings;
    settings.registry.SetString(kProductKey, "InstallFolder", installFolder);
    settings.registry.SetString(kSettingsKey, "AppendPath", std::string(appendLength, 'a'));
    char buffer[260];
    CRegSettings reg;
    BOOL ok = reg.GetMessageFolder(buffer, sizeof buffer, FALSE);
    if (appendLength == 58) {
      ASSERT_TRUE(ok);
      EXPECT_EQ(std::string(buffer), installFolder + "\\" + std::string(58, 'a'));
    } else {
      EXPECT_FALSE(ok);
    }
    EXPECT_EQ(settings.registry.openHandles, 0);
  }
}

TEST(RegSettings, MessageFolderStaysInsideTheBufferItIsGiven) {
  fakes::FakeSettings settings;
  settings.registry.SetString(kProductKey, "InstallFolder", "C:\\P");  // 5 bytes stored
  settings.registry.SetString(kSettingsKey, "AppendPath", "Msg");
  struct SmallCase {
    UINT size;
    bool accepted;
  };
  // By the length rule the need is 5 stored bytes + 3 + 2 = 10. Size 10 passes and 9 is refused,
  // even though the 8-character folder with its zero would fit in 9.
  const SmallCase cases[] = {{5, false}, {9, false}, {10, true}};
  for (const SmallCase& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    CRegSettings reg;
    EXPECT_EQ(reg.GetMessageFolder(buffer, c.size, FALSE), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      EXPECT_STREQ(buffer, "C:\\P\\Msg");
    }
    // Bytes from index size onward must stay '#' whether the read was accepted or not, so nothing
    // is written past the size passed in. The 16-byte array leaves room to see an overrun.
    EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size),
              std::string(sizeof buffer - c.size, '#'));
  }
  EXPECT_EQ(settings.registry.openHandles, 0);
}

TEST(RegSettings, ReadDWORDTakesOnlyAFourByteDwordInTheSettingsView) {
  constexpr std::uint32_t kString = fakes::FakeRegistry::kTypeString;
  constexpr std::uint32_t kDword = fakes::FakeRegistry::kTypeDword;
  struct DwordCase {
    const char* what;
    std::string bytes;
    std::uint32_t type;
    bool accepted;
    std::uint32_t value;
  };
  // Bytes 2A 01 00 80, read least significant first, give 0x8000012A. The refused rows show that
  // neither a DWORD type with the wrong size nor four bytes with a string type is enough; both
  // must hold.
  const DwordCase cases[] = {
      {"a DWORD, least significant byte first", std::string("\x2a\x01\x00\x80", 4), kDword, true,
       0x8000012A},
      {"zero", std::string(4, '\0'), kDword, true, 0},
      {"a string of digits", Str("42"), kString, false, 0},
      {"four bytes typed as a string", std::string("\x2a\0\0\0", 4), kString, false, 0},
      {"three bytes typed as a DWORD", std::string("\x2a\0\0", 3), kDword, false, 0},
      {"eight bytes typed as a DWORD", std::string(8, '\x01'), kDword, false, 0},
  };
  for (const DwordCase& c : cases) {
    for (bool wow64 : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (wow64 ? ", under WOW64" : ""));
      fakes::FakeSettings settings;
      settings.process.wow64 = wow64;
      // Only the view the settings are read in holds the value.
      settings.registry.SetValue(kSettingsKey, "Mode", c.bytes, wow64, c.type);
      // This sentinel must survive every refused read, because ReadDWORD writes the output only on
      // success.
      std::uint32_t value = 0xDEADBEEF;
      CRegSettings reg;
      EXPECT_EQ(reg.ReadDWORD("Mode", &value), c.accepted ? TRUE : FALSE);
      EXPECT_EQ(value, c.accepted ? c.value : 0xDEADBEEF);
      // Each read makes exactly one open, using the access mask that matches the process's view.
      ASSERT_EQ(settings.registry.opens.size(), 1u);
      EXPECT_EQ(settings.registry.opens[0].access, wow64 ? kRead64 : kRead);
      EXPECT_EQ(settings.registry.openHandles, 0);
    }
  }
  // With nothing stored at all, ReadDWORD returns FALSE and keeps the caller's 7.
  fakes::FakeSettings settings;
  std::uint32_t value = 7;
  EXPECT_FALSE(CRegSettings().ReadDWORD("Mode", &value));
  EXPECT_EQ(value, 7u);
}

}  // namespace
