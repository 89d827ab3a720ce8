// The Windows locale that names the same locale as a POSIX locale name, and
// the identifier Windows gives a user of it.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILE_WINDOWSLOCALENAME_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILE_WINDOWSLOCALENAME_H

#include "platform/Private.h"

#include <cstdint>
#include <string>

namespace platform {

struct WindowsLocale {
  std::string name;    // "sr-Latn-RS"; what Windows would be asked for
  std::uint32_t lcid;  // Microsoft's LCID of the name, else 0x0C00
};

// language[_territory][.codeset][@modifier], e.g. "sr_RS.UTF-8@latin", of a
// locale other than C and POSIX, or an alias of glibc's locale.alias
// ("no_NO.UTF-8", "norwegian"), read as the name it stands for: language,
// script (from a modifier that names one, else that of glibc's locale of
// the name), territory and any other modifier as a variant
// ("ca_ES@valencia" is ca-ES-valencia); "@euro" is ignored. The script is
// left out of the name where it is the one the language is usually written
// in there, as in Windows' own names (mn-MN, en-US), unless Microsoft's
// table lists the name with it (sr-Cyrl-RS). An ICU collation keyword
// ("@collation=phonebook") adds its sort order where the table lists the
// sorted locale (de-DE_phoneb, 0x10407).
WindowsLocale WindowsLocaleOf(const std::string& posixLocale);

}  // namespace platform

#endif
