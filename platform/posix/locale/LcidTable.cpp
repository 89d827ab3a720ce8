/*
 * Holds the generated table of lower-case locale names and their LCIDs, sorted by name: lookup by
 * name lowers the key and binary-searches, while lookup by LCID and the walk go through the whole
 * table in its order.
 */
#include "platform/posix/locale/LcidTable.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/AsciiCase.h"

namespace platform {
namespace {

struct NamedLcid {
  const char* name;  // lower case
  std::uint32_t lcid;
};

constexpr NamedLcid kTable[] = {
#include "platform/posix/locale/LcidTable.inc"
};

}  // namespace

std::uint32_t LcidOfLocaleName(std::string_view name) {
  // Lowered because the table's names are lower case: "sr-Latn-RS" is looked up as "sr-latn-rs".
  const std::string key = AsciiLowered(name);
  auto it = std::lower_bound(std::begin(kTable), std::end(kTable), key,
                             [](const NamedLcid& entry, const std::string& k) {
                               return entry.name < std::string_view(k);
                             });
  return it != std::end(kTable) && it->name == std::string_view(key) ? it->lcid : 0;
}

bool IsAssignedLcid(std::uint32_t lcid) {
  // A linear scan, since the table is ordered by name, not by LCID.
  return std::any_of(std::begin(kTable), std::end(kTable),
                     [lcid](const NamedLcid& entry) { return entry.lcid == lcid; });
}

void ForEachNamedLcid(void (*visit)(const char* name, std::uint32_t lcid, void* context),
                      void* context) {
  for (const NamedLcid& entry : kTable) visit(entry.name, entry.lcid, context);
}

}  // namespace platform
