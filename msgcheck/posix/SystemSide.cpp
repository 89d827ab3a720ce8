#include "msgcheck/SystemSide.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Services.h"
#include "platform/posix/locale/LcidTable.h"
#include "platform/posix/locale/UserLocale.h"
#include "platform/posix/locale/Utf8Text.h"

namespace msgcheck {

void PrepareProcess() { platform::TakeUpUserLocaleOnFirstText(); }

bool UserLcidOfLocale(const std::string& name, std::uint32_t* lcid) {
  // The program reads the user's locale from the environment, LC_ALL first;
  // naming it there lets the program's own mapping answer, and its code set
  // convert the texts.
  if (setenv("LC_ALL", name.c_str(), 1) != 0) return false;
  *lcid = platform::GetServices().locale->GetUserDefaultLCID();
  return true;
}

bool IsAssignedLcid(std::uint32_t lcid) { return platform::IsAssignedLcid(lcid); }

std::string Utf8FromNarrow(const std::string& text) { return platform::Utf8FromLocale(text); }

void WriteOut(const std::string& text) {
  // The exit status is the checker's verdict, whether or not the report
  // could be written.
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

}  // namespace msgcheck
