// The script each of glibc's locales writes its texts in, generated into
// GlibcScripts.inc by tools/locale/make-glibc-scripts.py from glibc's locale
// sources, so that a locale maps the same whether it is installed or not.
#ifndef TELLAN_PLATFORM_POSIX_LOCALE_GLIBCSCRIPTS_H
#define TELLAN_PLATFORM_POSIX_LOCALE_GLIBCSCRIPTS_H

#include "platform/Private.h"

#include <string_view>

namespace platform {

// The ISO 15924 code ("Cyrl") of the script of glibc's locale of that name
// ("sr_ME", "sr_RS@latin"); empty when glibc has no locale of that name.
std::string_view GlibcLocaleScript(std::string_view name);

}  // namespace platform

#endif
