// What the checker needs of its OS beyond the program's own services, one
// implementation per OS (posix/, win32/).
#ifndef TELLAN_MSGCHECK_SYSTEMSIDE_H
#define TELLAN_MSGCHECK_SYSTEMSIDE_H

#include <cstdint>
#include <string>

namespace msgcheck {

// Called first: texts are converted in the user's code set, as the program's.
void PrepareProcess();

// The identifier the program gets for a user of the named locale: on Linux a
// POSIX locale name, mapped by the program's own code (the locale is taken up
// as the user's, so that texts are also converted as for that user); on
// Windows a locale name as LocaleNameToLCID takes it. False for a name that
// cannot be mapped.
bool UserLcidOfLocale(const std::string& name, std::uint32_t* lcid);

// Whether some Windows locale has the identifier, so that a user can have it.
bool IsAssignedLcid(std::uint32_t lcid);

// A narrow text of the catalog (the code set of the user's locale) as UTF-8.
std::string Utf8FromNarrow(const std::string& text);

// Writes a report to standard output as it is: UTF-8.
void WriteOut(const std::string& text);

}  // namespace msgcheck

#endif
