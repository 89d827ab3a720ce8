// The Linux settings store read through the registry interface, and the
// message file paths looked up through it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScopedLocale.h"
#include "fakes/ServicesOverride.h"
#include "messages/MsgCatalog.h"
#include "platform/Services.h"
#include "platform/SystemServices.h"
#include "settings/RegSettings.h"

namespace {

// The settings key path below the root, opened by most tests and read by the message catalog.
const char kSettingsKey[] = "Software\\ORDEX\\Vistello2\\MARVO";
// Two access values passed to RegOpenKeyExA. The tests open the key successfully with either one.
constexpr std::uint32_t kRead = 0x20019;
constexpr std::uint32_t kRead64 = 0x20119;

// Points the global services at a real file-backed registry and process. It saves
// TELLAN_REGISTRY_FILE and restores or unsets it afterwards, and it removes every store file
// written by WriteStore.
class RegFileRegistryTest : public ::testing::Test {
 protected:
  RegFileRegistryTest() {
    const char* previous = getenv("TELLAN_REGISTRY_FILE");
    m_hadStore = previous != nullptr;
    if (m_hadStore) m_previousStore = previous;
    // CMsgCatalog and CRegSettings reach the registry only through these global services, so both
    // must be set before any of them is built.
    platform::GetServices().registry = &registry;
    platform::GetServices().process = &process;
  }

  ~RegFileRegistryTest() override {
    if (m_hadStore) {
      setenv("TELLAN_REGISTRY_FILE", m_previousStore.c_str(), 1);
    } else {
      unsetenv("TELLAN_REGISTRY_FILE");
    }
    for (const std::string& path : m_temporaryFiles) unlink(path.c_str());
  }

  // The store is chosen only by this variable; EachOpenReadsTheFileAfresh shows that every open
  // reads the named file again.
  void UseStore(const std::string& path) { setenv("TELLAN_REGISTRY_FILE", path.c_str(), 1); }

  // Writes a store file that the test removes when it ends.
  std::string WriteStore(const std::string& bytes) {
    // mkstemp replaces the six X's in place, so the string's own buffer is passed. The file is
    // created empty, then rewritten below.
    std::string path = ::testing::TempDir() + "tellan-store-XXXXXX";
    int fd = mkstemp(&path[0]);
    // EXPECT rather than ASSERT because the function returns a value; on failure the path is still
    // returned and the write below simply fails.
    EXPECT_GE(fd, 0);
    close(fd);
    m_temporaryFiles.push_back(path);
    // Binary mode keeps CR bytes and zero bytes as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

  platform::SystemRegistry registry;
  platform::SystemProcess process;

 private:
  fakes::ServicesOverride m_services;  // declared after registry and process: they outlive it
  bool m_hadStore = false;
  std::string m_previousStore;
  std::vector<std::string> m_temporaryFiles;
};

TEST_F(RegFileRegistryTest, MessageFilePathsComeFromARegeditExport) {
  // The store maps the install folder and file names, so each path is the stored folder followed
  // by the backslash parts the catalog joins. FALSE and TRUE select the two different file names.
  UseStore(TELLAN_TEST_DATA_DIR "/reg/vistello-utf16.reg");
  CMsgCatalog catalog;
  EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "/opt/vistello\\msg\\M.xml");
  EXPECT_STREQ(catalog.GetMessageFilePath(TRUE), "/opt/vistello\\msg\\N.xml");
}

TEST_F(RegFileRegistryTest, StringValuesExportedInHexReadAsTextInTheCodePage) {
  // REG_EXPAND_SZ, REG_SZ and REG_MULTI_SZ as regedit writes them: UTF-16LE
  // bytes. %...% stays as written; a multi-string gives its first string.
  UseStore(TELLAN_TEST_DATA_DIR "/reg/vistello-hex-utf16.reg");
  // The locale is set before the catalog is built; otherwise the UTF-16 text would not come back
  // as UTF-8 bytes.
  tests::ScopedLocale locale(LC_CTYPE, "C.UTF-8");
  if (!locale.Available()) GTEST_SKIP() << "no C.UTF-8 locale";
  CMsgCatalog catalog;
  std::string path = catalog.GetMessageFilePath(FALSE);
  std::string neutralPath = catalog.GetMessageFilePath(TRUE);
  EXPECT_EQ(path, "/opt/vistell\xC3\xB6 %ProgramFiles%\\msg\\M.xml");
  EXPECT_EQ(neutralPath, "/opt/vistell\xC3\xB6 %ProgramFiles%\\msg\\N.xml");
}

TEST_F(RegFileRegistryTest, AStoreThatCannotBeUsedFindsNoKey) {
  // A missing path, a folder, a file with no header, and an empty file. All four must act as a
  // store with no keys.
  const std::string cases[] = {
      ::testing::TempDir() + "tellan-no-such-store.reg",
      ::testing::TempDir(),                                                     // a folder
      WriteStore("[HKEY_LOCAL_MACHINE\\Software\\ORDEX\\Vistello2\\MARVO]\n"),  // no header
      WriteStore(""),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    UseStore(path);
    // Preset to non-null to prove that a failed open writes null back rather than leaving the old
    // value.
    platform::RegKey key = reinterpret_cast<platform::RegKey>(1);
    EXPECT_EQ(registry.RegOpenKeyExA(kSettingsKey, 0, kRead, &key), 2);
    EXPECT_EQ(key, nullptr);
    CMsgCatalog catalog;
    // With no key the catalog yields an empty path rather than failing.
    EXPECT_STREQ(catalog.GetMessageFilePath(FALSE), "");
  }
}

TEST_F(RegFileRegistryTest, QueriesAnswerLikeTheRegistry) {
  UseStore(
      WriteStore("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\ORDEX\\Vistello2\\MARVO]\n"
                 "\"XMLFileName\"=\"M.xml\"\n\"Count\"=dword:00000007\n"));
  platform::RegKey key = nullptr;
  ASSERT_EQ(registry.RegOpenKeyExA(kSettingsKey, 0, kRead64, &key), 0);
  ASSERT_NE(key, nullptr);

  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // Name lookup ignores case. With a null buffer only the size is reported: "M.xml" plus its zero
  // is 6.
  EXPECT_EQ(registry.RegQueryValueExA(key, "xmlfilename", &type, nullptr, &size), 0);
  EXPECT_EQ(type, 1u);
  EXPECT_EQ(size, 6u);

  unsigned char buffer[8] = {};
  // A size of 5 is one short, so the call returns 234, sets size to the 6 needed, and leaves the
  // buffer untouched. The next call succeeds because it reuses that updated size.
  size = 5;
  EXPECT_EQ(registry.RegQueryValueExA(key, "XMLFileName", nullptr, buffer, &size), 234);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(buffer[0], 0) << "a short buffer is not written";
  EXPECT_EQ(registry.RegQueryValueExA(key, "XMLFileName", nullptr, buffer, &size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), std::string("M.xml", 6));

  size = sizeof buffer;
  EXPECT_EQ(registry.RegQueryValueExA(key, "Count", &type, buffer, &size), 0);
  EXPECT_EQ(type, 4u);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[0], 7);
  // A missing value returns 2, and a buffer with no size pointer returns 87.
  EXPECT_EQ(registry.RegQueryValueExA(key, "Absent", nullptr, nullptr, &size), 2);
  EXPECT_EQ(registry.RegQueryValueExA(key, "Count", nullptr, buffer, nullptr), 87);

  EXPECT_EQ(registry.RegCloseKey(key), 0);
  // After a close the handle is no longer valid: a query or a second close returns 6, as does
  // closing null. Opening with no out-pointer returns 87.
  EXPECT_EQ(registry.RegQueryValueExA(key, "XMLFileName", nullptr, nullptr, &size), 6);
  EXPECT_EQ(registry.RegCloseKey(key), 6);
  EXPECT_EQ(registry.RegCloseKey(nullptr), 6);
  EXPECT_EQ(registry.RegOpenKeyExA(kSettingsKey, 0, kRead, nullptr), 87);
}

TEST_F(RegFileRegistryTest, EachOpenReadsTheFileAfresh) {
  const std::string path =
      WriteStore("REGEDIT4\n[HKLM\\Software\\ORDEX\\Vistello2\\MARVO]\n\"AppendPath\"=\"old\"\n");
  UseStore(path);
  platform::RegKey first = nullptr;
  ASSERT_EQ(registry.RegOpenKeyExA(kSettingsKey, 0, kRead, &first), 0);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << "REGEDIT4\n[HKLM\\Software\\ORDEX\\Vistello2\\MARVO]\n\"AppendPath\"=\"newer\"\n";
  platform::RegKey second = nullptr;
  ASSERT_EQ(registry.RegOpenKeyExA(kSettingsKey, 0, kRead, &second), 0);
  std::uint32_t size = 0;
  EXPECT_EQ(registry.RegQueryValueExA(first, "AppendPath", nullptr, nullptr, &size), 0);
  // The first key still holds "old" (4 bytes with its zero), while the second sees "newer" (6).
  EXPECT_EQ(size, 4u) << "an open key keeps what it was opened with";
  EXPECT_EQ(registry.RegQueryValueExA(second, "AppendPath", nullptr, nullptr, &size), 0);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(registry.RegCloseKey(first), 0);
  EXPECT_EQ(registry.RegCloseKey(second), 0);
}

TEST_F(RegFileRegistryTest, SizeRulesCountTheSameBytesAsOnWindows) {
  // A hex(1) value of 260 UTF-16 characters with no zero reads as 260 bytes:
  // an InstallFolder that long is refused before it is read. (The format
  // whose hex strings are UTF-16 is version 5.00.)
  std::string product =
      "Windows Registry Editor Version "
      "5.00\n[HKLM\\Software\\ORDEX\\Vistello2]\n\"InstallFolder\"=hex(1):2f,00";
  std::string settings =
      "\n[HKLM\\Software\\ORDEX\\Vistello2\\MARVO]\n\"AppendPath\"=\"\"\n"
      "\"XMLFileName\"=\"\"\n";
  // Adds bytes - 1 more 'a' units after the '/', so folderOf(260) gives a folder of 260 characters
  // with no zero.
  auto folderOf = [](int bytes) {
    std::string list;
    for (int i = 1; i < bytes; ++i) list += ",\\\n  61,00";
    return list;
  };
  // A folder of 260 bytes is refused, and the catalog reports an empty path.
  UseStore(WriteStore(product + folderOf(260) + settings));
  CMsgCatalog refused;
  EXPECT_STREQ(refused.GetMessageFilePath(FALSE), "");

  // 257 bytes without a zero, an empty AppendPath and an empty file name give
  // the largest path there is: the folder and two backslashes, 259 bytes.
  UseStore(WriteStore(product + folderOf(257) + settings));
  // A '/' plus 256 'a' is 257 bytes. With two backslashes and empty AppendPath and file name the
  // result is 259 bytes, which is accepted.
  CMsgCatalog accepted;
  EXPECT_EQ(std::string(accepted.GetMessageFilePath(FALSE)), "/" + std::string(256, 'a') + "\\\\");
}

// One reading of the store serves every key opened while reads are
// bracketed (one box); the next bracket reads the file anew.
TEST_F(RegFileRegistryTest, BracketedReadsShareOneReadingOfTheStore) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
  const std::string path = WriteStore(header + kSettingsKey + "]\n\"XMLFileName\"=\"first.xml\"\n");
  UseStore(path);
  auto readName = [this]() {
    platform::RegKey key = nullptr;
    if (registry.RegOpenKeyExA(kSettingsKey, 0, kRead, &key) != 0) return std::string("(no key)");
    unsigned char data[32] = {};
    std::uint32_t size = sizeof data;
    const long result = registry.RegQueryValueExA(key, "XMLFileName", nullptr, data, &size);
    registry.RegCloseKey(key);
    return result == 0 ? std::string(reinterpret_cast<char*>(data)) : std::string("(no value)");
  };
  auto rewrite = [&](const std::string& body) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << body;
  };
  {
    // The first read inside the outer bracket fixes the store for that bracket. The rewrite below
    // is not seen by the nested bracket or by later reads in the outer one.
    CRegSettings::Reads outer;
    EXPECT_EQ(readName(), "first.xml");
    rewrite(header + kSettingsKey + "]\n\"XMLFileName\"=\"second.xml\"\n");
    {
      CRegSettings::Reads inner;
      EXPECT_EQ(readName(), "first.xml");
    }
    EXPECT_EQ(readName(), "first.xml");
  }
  // Once the bracket ends, the next open reads the file again.
  EXPECT_EQ(readName(), "second.xml");
  // Unbracketed reads see every change; a store that has gone is missing
  // for the whole bracket that first met it so.
  unlink(path.c_str());
  EXPECT_EQ(readName(), "(no key)");
  {
    // The first read in this bracket finds no file. The bracket keeps that, so the rewrite is seen
    // only after the bracket ends.
    CRegSettings::Reads reads;
    EXPECT_EQ(readName(), "(no key)");
    rewrite(header + kSettingsKey + "]\n\"XMLFileName\"=\"third.xml\"\n");
    EXPECT_EQ(readName(), "(no key)");
  }
  EXPECT_EQ(readName(), "third.xml");
}

TEST_F(RegFileRegistryTest, ADwordOfTheStoreReadsAsItsNumberAndNothingElseDoes) {
  // Mode has its high bit set and must come back as the full unsigned value 0x8000012A.
  UseStore(WriteStore(std::string("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\") +
                      kSettingsKey +
                      "]\n\"Mode\"=dword:8000012a\n\"Text\"=\"42\"\n"
                      "\"Wide\"=hex(b):2a,00,00,00,00,00,00,00\n"));
  CRegSettings settings;
  std::uint32_t value = 0;
  EXPECT_TRUE(settings.ReadDWORD("Mode", &value, FALSE));
  EXPECT_EQ(value, 0x8000012Au);
  for (const char* refused : {"Text", "Wide", "Absent"}) {
    SCOPED_TRACE(refused);
    // A string, a type-b value of eight bytes, and a missing name are all refused, and the output
    // keeps the 7 it held before.
    value = 7;
    EXPECT_FALSE(settings.ReadDWORD(refused, &value, FALSE));
    EXPECT_EQ(value, 7u);
  }
}

}  // namespace
