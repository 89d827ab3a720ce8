// The user's default locale identifier on Linux: the locale the environment
// names, mapped by ICU in the message-file module.
#include <algorithm>
#include <iterator>

#include "platform/SystemServices.h"
#include "platform/posix/MessageFileModuleLoader.h"

namespace platform {
namespace {

struct AnsiCodePageRow {
  std::uint32_t lcid;
  unsigned codePage;
};

constexpr AnsiCodePageRow kAnsiCodePages[] = {
#include "platform/posix/checker/AnsiCodePages.inc"
};

}  // namespace

std::uint32_t SystemLocale::GetUserDefaultLCID() {
  const TellanMessageFileModule* module = MessageFileModule();
  return module != nullptr ? module->userDefaultLcid() : kLocaleCustomDefault;
}

unsigned SystemLocale::AnsiCodePage(std::uint32_t lcid) {
  const AnsiCodePageRow* end = std::end(kAnsiCodePages);
  const AnsiCodePageRow* row = std::lower_bound(
      std::begin(kAnsiCodePages), end, lcid,
      [](const AnsiCodePageRow& r, std::uint32_t wanted) { return r.lcid < wanted; });
  return row != end && row->lcid == lcid ? row->codePage : 0;
}

}  // namespace platform
