/*
 * Finds a locale's script by binary search over a table sorted by locale name; the name is
 * compared exactly, letter case included.
 */
#include "platform/posix/locale/GlibcScripts.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct LocaleScript {
  std::string_view locale;
  std::string_view script;
};

constexpr LocaleScript kTable[] = {
#include "platform/posix/locale/GlibcScripts.inc"
};

}  // namespace

std::string_view GlibcLocaleScript(std::string_view name) {
  auto it = std::lower_bound(
      std::begin(kTable), std::end(kTable), name,
      [](const LocaleScript& entry, std::string_view n) { return entry.locale < n; });
  // Only an exact match counts; anything else yields empty.
  return it != std::end(kTable) && it->locale == name ? it->script : std::string_view();
}

}  // namespace platform
