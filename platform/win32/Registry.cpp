/*
 * Adapts the Win32 registry API to SystemRegistry: keys open under HKEY_LOCAL_MACHINE, RegKey and
 * HKEY are cast into each other, and the Windows status code is returned unchanged. A key from
 * RegOpenKeyExA, which is null on failure, is read with RegQueryValueExA and released with
 * RegCloseKey.
 */
#include <windows.h>

#include "platform/SystemServices.h"

namespace platform {

long SystemRegistry::RegOpenKeyExA(const char* subKey, std::uint32_t options, std::uint32_t access,
                                   RegKey* result) {
  HKEY key = nullptr;
  LONG status = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, options, access, &key);
  *result = status == ERROR_SUCCESS ? static_cast<RegKey>(key) : nullptr;
  return status;
}

long SystemRegistry::RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type,
                                      unsigned char* data, std::uint32_t* size) {
  DWORD valueType = 0;
  // A null size passes null on; otherwise the buffer's capacity goes in and the reported size
  // comes back.
  DWORD valueSize = size != nullptr ? *size : 0;
  LONG status = ::RegQueryValueExA(static_cast<HKEY>(key), valueName, nullptr, &valueType, data,
                                   size != nullptr ? &valueSize : nullptr);
  if (type != nullptr) *type = valueType;
  if (size != nullptr) *size = valueSize;
  return status;
}

long SystemRegistry::RegCloseKey(RegKey key) { return ::RegCloseKey(static_cast<HKEY>(key)); }

// Every read asks the registry itself, as it stands at that moment.
void SystemRegistry::BeginReads() {}
void SystemRegistry::EndReads() {}

}  // namespace platform
