// The user's default locale identifier, from the locale the environment asks
// for, as Windows gives it to a user of the same locale.
#include <cstdlib>
#include <cstring>

#include "platform/posix/messagefile/LibXmlServices.h"
#include "platform/posix/messagefile/WindowsLocaleName.h"

namespace platform {
namespace {

// What the C and POSIX locales stand for: the invariant locale. Not 0, which
// is what an absent or empty LCID attribute reads as and would match by
// accident.
constexpr std::uint32_t kLocaleInvariant = 0x007F;

// The locale the environment names for messages, as setlocale(LC_MESSAGES, "")
// would choose it, read at each call; LANGUAGE is a list of translations,
// not a locale, and plays no part.
const char* RequestedLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}

bool IsPosixLocale(const char* locale) {
  // "C.UTF-8" and the like are the C locale with another code set.
  std::size_t length = std::strcspn(locale, ".@");
  return length == 0 || (length == 1 && locale[0] == 'C') ||
         (length == 5 && std::strncmp(locale, "POSIX", 5) == 0);
}

}  // namespace

std::uint32_t IcuLocale::GetUserDefaultLCID() {
  const char* requested = RequestedLocale();
  if (IsPosixLocale(requested)) return kLocaleInvariant;
  return WindowsLocaleOf(requested).lcid;
}

}  // namespace platform
