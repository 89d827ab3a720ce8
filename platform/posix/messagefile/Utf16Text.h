// Between libxml2's UTF-8 and the DOM's UTF-16, done by ICU; part of the
// message-file module.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILE_UTF16TEXT_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILE_UTF16TEXT_H

#include "platform/Private.h"

#include <cstddef>
#include <string>

namespace platform {

// UTF-8 as libxml2 delivers it; an ill-formed sequence becomes U+FFFD.
std::u16string WideFromUtf8(const char* text, std::size_t length);

// UTF-16 as UTF-8, for comparing with what libxml2 holds; a lone surrogate
// becomes U+FFFD.
std::string Utf8FromWide(const std::u16string& text);

}  // namespace platform

#endif
