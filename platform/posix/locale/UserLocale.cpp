#include "platform/posix/locale/UserLocale.h"

#include <langinfo.h>

#include <clocale>

namespace platform {
namespace {

enum class LocaleChoice { kLeftAlone, kPending, kTaken };
LocaleChoice g_choice = LocaleChoice::kLeftAlone;

}  // namespace

void TakeUpUserLocaleOnFirstText() {
  if (g_choice == LocaleChoice::kLeftAlone) g_choice = LocaleChoice::kPending;
}

const char* ProcessCodeSet() {
  // A plain flag does: the desktop toolkit starts threads of its own, but
  // only the main thread converts text, so no other thread ever calls here.
  if (g_choice == LocaleChoice::kPending) {
    // A locale the C library cannot load leaves the "C" locale in place,
    // which every conversion below can use.
    (void)std::setlocale(LC_ALL, "");
    g_choice = LocaleChoice::kTaken;
  }
  return nl_langinfo(CODESET);
}

}  // namespace platform
