// Microsoft's table of Windows locale names and their locale identifiers
// (LCIDs), generated into LcidTable.inc by tools/locale/make-lcid-table.py.
#ifndef TELLAN_PLATFORM_POSIX_LOCALE_LCIDTABLE_H
#define TELLAN_PLATFORM_POSIX_LOCALE_LCIDTABLE_H

#include "platform/Private.h"

#include <cstdint>
#include <string_view>

namespace platform {

// The LCID Microsoft assigns to a locale name ("sr-Latn-RS", any letter
// case, "de-DE_phoneb" for an alternate sort); 0 for a name it assigns none.
std::uint32_t LcidOfLocaleName(std::string_view name);

// Whether the table assigns lcid to some name.
bool IsAssignedLcid(std::uint32_t lcid);

// Calls visit with every name (lower case) and its LCID, in name order.
void ForEachNamedLcid(void (*visit)(const char* name, std::uint32_t lcid, void* context),
                      void* context);

}  // namespace platform

#endif
