/*
 * Names the first settings value that the program's path depends on but cannot read: first the
 * install folder under the product key, then the append path and the message or neutral file name
 * under the settings key, in the registry view the settings use. Each key is opened afresh through
 * CRegSettings, queried once and closed.
 */
#include "msgcheck/MissingSetting.h"

#include "platform/CheckerSystem.h"
#include "platform/Services.h"
#include "res/resource.h"
#include "settings/RegSettings.h"

namespace msgcheck {
namespace {

constexpr long kSuccess = 0;

std::string Where(const std::string& value, const std::string& key, bool sixtyFourBitView) {
  return value + " in HKEY_LOCAL_MACHINE\\" + key +
         platform::checker::SettingsViewText(sixtyFourBitView);
}

// Whether the key, opened by the settings' own reads, holds the value;
// releases the key.
bool ValueReads(platform::RegKey key, const std::string& value) {
  // A key that cannot be opened counts as a missing value.
  if (key == nullptr) return false;
  platform::RegistryApi& registry = *platform::GetServices().registry;
  std::uint32_t size = 0;
  const bool found =
      registry.RegQueryValueExA(key, value.c_str(), nullptr, nullptr, &size) == kSuccess;
  registry.RegCloseKey(key);
  return found;
}

}  // namespace

std::string MissingSetting(bool neutral) {
  CRegSettings::Reads reads;
  const bool wow64 = CRegSettings::SettingsIn64BitView() != FALSE;
  const std::string productKey = platform::LoadStringA(IDS_REG_PRODUCT_KEY);
  const std::string settingsKey =
      productKey + "\\" + platform::LoadStringA(IDS_REG_SETTINGS_SUBKEY);
  const std::string installFolder = platform::LoadStringA(IDS_REG_INSTALLFOLDER);
  // The install folder is looked up without the 64-bit view, so its place is always written
  // without it.
  if (!ValueReads(CRegSettings::OpenProductKey(), installFolder)) {
    return Where(installFolder, productKey, false);
  }
  for (unsigned id :
       {IDS_REG_APPENDPATH, neutral ? IDS_REG_XMLNEUTRALFILENAME : IDS_REG_XMLFILENAME}) {
    const std::string value = platform::LoadStringA(id);
    if (!ValueReads(CRegSettings::OpenKey(wow64 ? TRUE : FALSE), value)) {
      return Where(value, settingsKey, wow64);
    }
  }
  return std::string();
}

}  // namespace msgcheck
