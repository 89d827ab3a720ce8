// The aliases of glibc's locale.alias ("no_NO", "norwegian"), generated into
// GlibcAliases.inc by tools/locale/make-glibc-aliases.py, so that an alias
// means the same whether this machine's file lists it or not.
#ifndef TELLAN_PLATFORM_POSIX_LOCALE_GLIBCALIASES_H
#define TELLAN_PLATFORM_POSIX_LOCALE_GLIBCALIASES_H

#include "platform/Private.h"

#include <string_view>

namespace platform {

// The locale name ("nb_NO.ISO-8859-1") that glibc's alias file gives for the
// name, letters compared without regard to case as glibc compares them;
// empty when the name is no alias.
std::string_view GlibcLocaleAlias(std::string_view name);

}  // namespace platform

#endif
