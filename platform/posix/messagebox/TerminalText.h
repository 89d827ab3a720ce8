// Texts from message files written to a terminal or standard error: what a
// terminal would act on is shown, never sent.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEBOX_TERMINALTEXT_H
#define TELLAN_PLATFORM_POSIX_MESSAGEBOX_TERMINALTEXT_H

#include "platform/Private.h"

#include <string>

namespace platform {

// text, in the named code set, with every control character but tab and line
// feed (C0, DEL, C1 such as U+009B CSI, U+009D OSC) and every bidi embedding,
// override and isolate (U+202A to U+202E, U+2066 to U+2069) written as
// "<U+XXXX>", in the same code set. In an 8-bit code set a C1 control is a
// single byte a terminal obeys; in UTF-8, some terminals obey its two bytes.
std::string TextForTerminal(const std::string& text, const char* codeSet);

}  // namespace platform

#endif
