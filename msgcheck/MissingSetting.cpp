#include "msgcheck/MissingSetting.h"

#include "messages/RegSettings.h"
#include "platform/Services.h"
#include "res/resource.h"

namespace msgcheck {
namespace {

constexpr long kSuccess = 0;

// The view the program reads a key in: its own by default, the 64-bit one
// for the settings key when it runs under WOW64. Linux has one store.
std::string ViewText(bool sixtyFourBitView) {
#ifdef _WIN32
  if (sixtyFourBitView) return " (64-bit view)";
  if (platform::GetServices().process->RunsUnderWow64()) return " (32-bit view, WOW6432Node)";
  return sizeof(void*) == 8 ? " (64-bit view)" : "";
#else
  (void)sixtyFourBitView;
  return " of the settings store";
#endif
}

std::string Where(const std::string& value, const std::string& key, bool sixtyFourBitView) {
  return value + " in HKEY_LOCAL_MACHINE\\" + key + ViewText(sixtyFourBitView);
}

bool ValueReads(const std::string& key, const std::string& value, bool sixtyFourBitView) {
  platform::RegistryApi& registry = *platform::GetServices().registry;
  platform::RegKey handle = nullptr;
  std::uint32_t access = KEY_READ | (sixtyFourBitView ? KEY_WOW64_64KEY : 0);
  if (registry.RegOpenKeyExA(key.c_str(), 0, access, &handle) != kSuccess || handle == nullptr) {
    return false;
  }
  std::uint32_t size = 0;
  const bool found =
      registry.RegQueryValueExA(handle, value.c_str(), nullptr, nullptr, &size) == kSuccess;
  registry.RegCloseKey(handle);
  return found;
}

}  // namespace

std::string MissingSetting(bool neutral) {
  platform::SettingsReads reads;
  const bool wow64 = platform::GetServices().process->RunsUnderWow64();
  const std::string productKey = platform::LoadStringA(IDS_REG_PRODUCT_KEY);
  const std::string settingsKey =
      productKey + "\\" + platform::LoadStringA(IDS_REG_SETTINGS_SUBKEY);
  const std::string installFolder = platform::LoadStringA(IDS_REG_INSTALLFOLDER);
  if (!ValueReads(productKey, installFolder, false)) return Where(installFolder, productKey, false);
  for (unsigned id :
       {IDS_REG_APPENDPATH, neutral ? IDS_REG_XMLNEUTRALFILENAME : IDS_REG_XMLFILENAME}) {
    const std::string value = platform::LoadStringA(id);
    if (!ValueReads(settingsKey, value, wow64)) return Where(value, settingsKey, wow64);
  }
  return std::string();
}

}  // namespace msgcheck
