// Which value of the settings the message file's path lacks, and where the
// program looks for it, for a checker run without files whose settings name
// no file (values imported into the other registry view, for instance).
#ifndef TELLAN_MSGCHECK_MISSINGSETTING_H
#define TELLAN_MSGCHECK_MISSINGSETTING_H

#include <string>

namespace msgcheck {

// "XMLFileName in HKEY_LOCAL_MACHINE\Software\ORDEX\Vistello2\MARVO (64-bit
// view)" for the first value, in the order the program reads them, that
// cannot be read; empty when every value can be.
std::string MissingSetting(bool neutral);

}  // namespace msgcheck

#endif
