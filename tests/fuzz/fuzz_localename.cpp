// Arbitrary text as the user's locale: the identifier is Microsoft's for the
// name formed, or the custom default, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/posix/locale/LcidTable.h"
#include "platform/posix/messagefile/WindowsLocaleName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An environment variable ends at its first zero byte.
  std::string locale(reinterpret_cast<const char*>(data), size);
  locale = locale.substr(0, locale.find('\0'));
  platform::WindowsLocale windows = platform::WindowsLocaleOf(locale);
  const bool custom = windows.lcid == 0x0C00;
  if (!custom && (platform::LcidOfLocaleName(windows.name) != (windows.lcid & 0xFFFF) ||
                  !platform::IsAssignedLcid(windows.lcid))) {
    std::fprintf(stderr, "%s: 0x%X is not Microsoft's LCID of the name\n", windows.name.c_str(),
                 static_cast<unsigned>(windows.lcid));
    std::abort();
  }
  return 0;
}
