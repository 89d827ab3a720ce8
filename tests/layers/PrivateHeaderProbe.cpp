// A source of the checker's, as a folder other than platform/ would write it,
// that includes one of platform's per-OS headers: its build must stop at
// platform/Private.h. Compiled only by the test tellan_platform_private_headers.
#include "platform/CheckerSystem.h"
#ifdef _WIN32
#include "platform/win32/Wow64.h"
#else
#include "platform/posix/locale/LcidTable.h"
#endif
