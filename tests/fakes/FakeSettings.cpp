/*
 * Keeps an in-memory registry in two views, indexed 0 for the default view and 1 for the 64-bit
 * view, each mapping a case-folded key path to its values by exact name. RegOpenKeyExA hands out a
 * handle that is a 1-based index into m_handles, RegQueryValueExA reads through that index, and
 * RegCloseKey empties the slot without reusing it, so no handle is ever given out twice.
 * FakeSettings points the process-wide services at its registry, process and locale members.
 */
#include "fakes/FakeSettings.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fakes {
namespace {

constexpr long kErrorFileNotFound = 2;
constexpr long kErrorMoreData = 234;
constexpr long kErrorInvalidHandle = 6;

std::string Folded(std::string text) {
  // Casting each byte to unsigned char keeps bytes above 0x7F out of tolower's undefined range.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void FakeRegistry::SetValue(const std::string& keyPath, const std::string& name,
                            const std::string& bytes, bool view64, std::uint32_t type) {
  // A second call with the same key path and name replaces the earlier value.
  m_keys[view64 ? 1 : 0][Folded(keyPath)][name] = Value{type, bytes};
}

void FakeRegistry::SetString(const std::string& keyPath, const std::string& name,
                             const std::string& text, bool view64) {
  // "abc" is stored as 4 bytes, so a query reports a size of 4.
  SetValue(keyPath, name, text + std::string(1, '\0'), view64);
}

long FakeRegistry::RegOpenKeyExA(const char* subKey, std::uint32_t options, std::uint32_t access,
                                 platform::RegKey* result) {
  (void)options;
  opens.push_back({subKey, access});
  *result = nullptr;
  // The 64-bit view is chosen only when the access mask has kKeyWow64_64 and ShareViews was not
  // called. For example, access kKeyWow64_64 opens view 1, or view 0 after ShareViews.
  int view = (access & kKeyWow64_64) != 0 && !m_shareViews ? 1 : 0;
  auto it = m_keys[view].find(Folded(subKey));
  if (it == m_keys[view].end()) return kErrorFileNotFound;
  // The handle points at the map's own node, so values set after the open remain visible through
  // it.
  m_handles.push_back(&it->second);
  ++openHandles;
  *result = reinterpret_cast<platform::RegKey>(m_handles.size());
  return 0;
}

long FakeRegistry::RegQueryValueExA(platform::RegKey key, const char* valueName,
                                    std::uint32_t* type, unsigned char* data, std::uint32_t* size) {
  std::size_t index = reinterpret_cast<std::size_t>(key);
  // Index 0 is never handed out, and a closed slot holds nullptr, so a second close or a query
  // after a close returns kErrorInvalidHandle.
  if (index == 0 || index > m_handles.size() || m_handles[index - 1] == nullptr) {
    return kErrorInvalidHandle;
  }
  const Values& values = *m_handles[index - 1];
  auto it = values.find(valueName != nullptr ? valueName : "");
  if (it == values.end()) return kErrorFileNotFound;
  if (type != nullptr) *type = it->second.type;
  std::uint32_t stored = static_cast<std::uint32_t>(it->second.bytes.size());
  if (data != nullptr) {
    // With 4 bytes stored and *size 2, the call copies nothing, sets *size to 4 and returns
    // kErrorMoreData. A null data pointer only reports the size.
    if (size == nullptr || *size < stored) {
      if (size != nullptr) *size = stored;
      return kErrorMoreData;
    }
    std::memcpy(data, it->second.bytes.data(), stored);
  }
  if (size != nullptr) *size = stored;
  return 0;
}

long FakeRegistry::RegCloseKey(platform::RegKey key) {
  std::size_t index = reinterpret_cast<std::size_t>(key);
  if (index == 0 || index > m_handles.size() || m_handles[index - 1] == nullptr) {
    return kErrorInvalidHandle;
  }
  m_handles[index - 1] = nullptr;
  --openHandles;
  return 0;
}

FakeSettings::FakeSettings() {
  platform::GetServices().registry = &registry;
  platform::GetServices().process = &process;
  platform::GetServices().locale = &locale;
}

}  // namespace fakes
