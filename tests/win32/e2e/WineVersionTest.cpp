// The version resources of the zip's PE files, read through the version API as Explorer's
// file properties and the product's installer read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char> ReadVersionInfo(const char* path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::vector<char> block(size);
  if (size == 0 || !GetFileVersionInfoA(path, 0, size, block.data())) block.clear();
  return block;
}

// A text of the U.S. English, Unicode string table, or "(none)".
std::string StringValue(std::vector<char>& block, const std::string& name) {
  void* value = nullptr;
  UINT length = 0;
  std::string query = "\\StringFileInfo\\040904B0\\" + name;
  if (!VerQueryValueA(block.data(), query.c_str(), &value, &length) || length == 0) return "(none)";
  return static_cast<const char*>(value);
}

struct OwnVersion {
  const char* path;
  const char* fileName;
  const char* description;
  DWORD fileType;
};

// Each PE file of the zip with its own description; nothing of a runtime's.
const OwnVersion kFiles[] = {
    {TELLAN_EXE, "tellan.exe", "TELLAN photo hand-off of Vistello", VFT_APP},
    {TELLAN_MSGCHECK_FILE, "tellan-msgcheck.exe", "TELLAN message-file checker", VFT_APP},
    {TELLAN_VSLIB_FILE, "VSLIB.dll", "Stand-in of the VSLIB imaging library, for trying TELLAN",
     VFT_DLL},
};

TEST(WineVersion, EveryFileCarriesItsOwnVersion) {
  for (const OwnVersion& file : kFiles) {
    SCOPED_TRACE(file.path);
    std::vector<char> block = ReadVersionInfo(file.path);
    ASSERT_FALSE(block.empty()) << "no version resource";

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(TELLAN_VERSION_MINOR, TELLAN_VERSION_MAJOR);
    const DWORD low = MAKELONG(TELLAN_VERSION_TWEAK, TELLAN_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, file.fileType);

    EXPECT_EQ(StringValue(block, "CompanyName"), "ORDEX");
    EXPECT_EQ(StringValue(block, "FileVersion"), TELLAN_VERSION);
    EXPECT_EQ(StringValue(block, "ProductVersion"), TELLAN_VERSION);
    EXPECT_EQ(StringValue(block, "ProductName"), "TELLAN");
    EXPECT_EQ(StringValue(block, "FileDescription"), file.description);
    EXPECT_EQ(StringValue(block, "OriginalFilename"), file.fileName);
    EXPECT_EQ(StringValue(block, "LegalCopyright").rfind("Copyright (C) ", 0), 0u);
    // Only the stand-in says, as inventory tools show it, that it is not the product's library.
    const bool standIn = std::string(file.fileName) == "VSLIB.dll";
    EXPECT_EQ((fixed->dwFileFlags & fixed->dwFileFlagsMask & VS_FF_SPECIALBUILD) != 0, standIn);
    EXPECT_EQ(StringValue(block, "SpecialBuild") != "(none)", standIn);
  }
}

}  // namespace
