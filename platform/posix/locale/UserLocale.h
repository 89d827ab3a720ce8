// The code set that the program's texts are in. The program takes up the
// user's locale only when it first converts a text: choosing a locale means
// reading one file per category from disk (for C.UTF-8 a dozen of them), which
// would cost a run that shows no box more than all the rest of its work.
#ifndef TELLAN_PLATFORM_POSIX_LOCALE_USERLOCALE_H
#define TELLAN_PLATFORM_POSIX_LOCALE_USERLOCALE_H

#include "platform/Private.h"

namespace platform {

// From now on, the first call of ProcessCodeSet chooses the locale that the
// environment names (setlocale(LC_ALL, "")). Called by PrepareProcess; a
// process that never calls it (a test) keeps whatever locale it set itself.
void TakeUpUserLocaleOnFirstText();

// nl_langinfo(CODESET), after the user's locale has been taken up if the
// process asked for that.
const char* ProcessCodeSet();

}  // namespace platform

#endif
