/*
 * Finds the name an alias stands for by binary search over a table sorted by lower-case alias; the
 * name is lowered first, so any letter case matches.
 */
#include "platform/posix/locale/GlibcAliases.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/AsciiCase.h"

namespace platform {
namespace {

struct LocaleAlias {
  std::string_view alias;  // lower case
  std::string_view name;
};

constexpr LocaleAlias kTable[] = {
#include "platform/posix/locale/GlibcAliases.inc"
};

}  // namespace

std::string_view GlibcLocaleAlias(std::string_view name) {
  const std::string lower = AsciiLowered(name);
  // Requires kTable sorted by alias in byte order.
  auto it = std::lower_bound(
      std::begin(kTable), std::end(kTable), lower,
      [](const LocaleAlias& entry, const std::string& n) { return entry.alias < n; });
  return it != std::end(kTable) && it->alias == lower ? it->name : std::string_view();
}

}  // namespace platform
