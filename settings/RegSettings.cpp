#include "settings/RegSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/CheckerSystem.h"
#include "res/resource.h"
#include "settings/RunTrail.h"

namespace {

constexpr long kSuccess = 0;

constexpr char kLogLevelName[] = "LogLevel";

std::string LoadName(unsigned id) { return platform::LoadStringA(id); }

std::string SettingsKeyPath() {
  return LoadName(IDS_REG_PRODUCT_KEY) + "\\" + LoadName(IDS_REG_SETTINGS_SUBKEY);
}

// What the trail calls the key a value was read from, and the view.
struct TrailKey {
  std::string path;
  BOOL b64BitView;
};

void NoteMissing(const char* pszName, const TrailKey& key, bool tooLong) {
  trail::NoteSettingMissing(pszName, key.path,
                            platform::checker::SettingsViewText(key.b64BitView != FALSE), tooLong);
}

// Reads a value of an open key into pBuffer and releases the key, whatever
// happens. On success *pStoredSize holds the size the store reported before
// the read. The read is given only the reported size, so a value that grows in
// between is refused rather than cut short.
BOOL ReadAndClose(platform::RegKey hKey, const char* pszName, char* pBuffer, UINT nSize,
                  std::uint32_t* pStoredSize, const TrailKey& trailKey) {
  platform::RegistryApi& registry = *platform::GetServices().registry;
  std::uint32_t storedSize = 0;
  long result = registry.RegQueryValueExA(hKey, pszName, nullptr, nullptr, &storedSize);
  if (result != kSuccess || storedSize >= nSize) {
    registry.RegCloseKey(hKey);
    NoteMissing(pszName, trailKey, result == kSuccess);
    return FALSE;
  }
  std::uint32_t readSize = storedSize;
  result = registry.RegQueryValueExA(hKey, pszName, nullptr,
                                     reinterpret_cast<unsigned char*>(pBuffer), &readSize);
  registry.RegCloseKey(hKey);
  if (result != kSuccess || readSize > storedSize) return FALSE;
  // Data without a zero byte still end as a string; readSize < nSize keeps
  // the terminator inside the buffer.
  pBuffer[readSize] = '\0';
  *pStoredSize = storedSize;
  return TRUE;
}

// The caller has made sure that the text, one backslash, the part and a zero
// fit; a separator is added even after a backslash or before an empty part.
void AppendWithBackslash(char* pText, const char* pszPart, std::size_t partLength) {
  std::size_t length = std::strlen(pText);
  pText[length] = '\\';
  std::memcpy(pText + length + 1, pszPart, partLength + 1);
}

}  // namespace

BOOL CRegSettings::SettingsIn64BitView() {
  return platform::GetServices().process->RunsUnderWow64() ? TRUE : FALSE;
}

platform::RegKey CRegSettings::OpenProductKey() {
  platform::RegKey hKey = nullptr;
  long result = platform::GetServices().registry->RegOpenKeyExA(
      LoadName(IDS_REG_PRODUCT_KEY).c_str(), 0, KEY_READ, &hKey);
  return result == kSuccess ? hKey : nullptr;
}

platform::RegKey CRegSettings::OpenKey(BOOL b64BitView) {
  std::string keyPath = SettingsKeyPath();
  std::uint32_t access = KEY_READ | (b64BitView ? KEY_WOW64_64KEY : 0);
  platform::RegKey hKey = nullptr;
  long result = platform::GetServices().registry->RegOpenKeyExA(keyPath.c_str(), 0, access, &hKey);
  return result == kSuccess ? hKey : nullptr;
}

BOOL CRegSettings::ReadValue(LPCSTR pszName, char* pBuffer, UINT nSize, BOOL b64BitView) const {
  const TrailKey trailKey{SettingsKeyPath(), b64BitView};
  platform::RegKey hKey = OpenKey(b64BitView);
  if (hKey == nullptr) {
    NoteMissing(nullptr, trailKey, false);
    return FALSE;
  }
  std::uint32_t storedSize = 0;
  return ReadAndClose(hKey, pszName, pBuffer, nSize, &storedSize, trailKey);
}

BOOL CRegSettings::ReadDWORD(LPCSTR pszName, std::uint32_t* pValue, BOOL b64BitView) const {
  platform::RegKey hKey = OpenKey(b64BitView);
  if (hKey == nullptr) return FALSE;
  platform::RegistryApi& registry = *platform::GetServices().registry;
  std::uint32_t type = 0;
  unsigned char data[sizeof(std::uint32_t)] = {};
  std::uint32_t size = sizeof data;
  // A longer value does not fit the buffer and fails the read.
  long result = registry.RegQueryValueExA(hKey, pszName, &type, data, &size);
  registry.RegCloseKey(hKey);
  if (result != kSuccess || type != REG_DWORD || size != sizeof data) return FALSE;
  // The registry stores a DWORD least significant byte first.
  std::uint32_t value = 0;
  for (std::size_t i = sizeof data; i-- > 0;) value = (value << 8) | data[i];
  *pValue = value;
  return TRUE;
}

std::uint32_t CRegSettings::ReadLogLevel() const {
  std::uint32_t level = trail::kLogFailures;
  (void)ReadDWORD(kLogLevelName, &level);
  return level;
}

BOOL CRegSettings::GetMessageFolder(char* pBuffer, UINT nSize, BOOL b64BitView) const {
  std::string installFolderName = LoadName(IDS_REG_INSTALLFOLDER);
  const TrailKey trailKey{LoadName(IDS_REG_PRODUCT_KEY), FALSE};
  platform::RegKey hKey = OpenProductKey();
  if (hKey == nullptr) {
    NoteMissing(nullptr, trailKey, false);
    return FALSE;
  }
  std::uint32_t installFolderSize = 0;
  if (!ReadAndClose(hKey, installFolderName.c_str(), pBuffer, nSize, &installFolderSize,
                    trailKey)) {
    return FALSE;
  }

  char szAppendPath[MAX_PATH];
  std::string appendPathName = LoadName(IDS_REG_APPENDPATH);
  if (!ReadValue(appendPathName.c_str(), szAppendPath, sizeof szAppendPath, b64BitView)) {
    return FALSE;
  }

  // The stored size counts InstallFolder's terminator when it has one; the 2
  // make room for the backslash and the final zero.
  std::size_t appendLength = std::strlen(szAppendPath);
  if (static_cast<std::size_t>(installFolderSize) + appendLength + 2 > nSize) return FALSE;

  AppendWithBackslash(pBuffer, szAppendPath, appendLength);
  return TRUE;
}

BOOL CRegSettings::ComposeMessageFilePath(BOOL bNeutral, char* pPath, UINT nSize,
                                          BOOL b64BitView) const {
  char szFolder[MAX_PATH];
  if (!GetMessageFolder(szFolder, sizeof szFolder, b64BitView)) return FALSE;

  std::string valueName = LoadName(bNeutral ? IDS_REG_XMLNEUTRALFILENAME : IDS_REG_XMLFILENAME);
  char szFileName[MAX_PATH];
  if (!ReadValue(valueName.c_str(), szFileName, sizeof szFileName, b64BitView)) return FALSE;

  std::size_t folderLength = std::strlen(szFolder);
  std::size_t fileNameLength = std::strlen(szFileName);
  if (folderLength + 1 + fileNameLength > static_cast<std::size_t>(nSize) - 1) return FALSE;
  std::memcpy(pPath, szFolder, folderLength + 1);
  AppendWithBackslash(pPath, szFileName, fileNameLength);
  return TRUE;
}
