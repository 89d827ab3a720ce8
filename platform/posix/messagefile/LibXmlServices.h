// The services that need libxml2 and ICU. They live in the message-file
// module (tellan-xml.so), which the program loads only when it reads a
// message file; see MessageFileModule.h.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILE_LIBXMLSERVICES_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILE_LIBXMLSERVICES_H

#include "platform/Private.h"

#include "platform/Services.h"

namespace platform {

// Message files parsed by libxml2 into a DOM shaped like MSXML's.
class LibXmlParser : public XmlApi {
 public:
  std::unique_ptr<XmlDocument> CreateDocument() override;
};

// The locale the environment names for messages, mapped to a Windows locale
// identifier by ICU.
// Only the identifier is asked of the module: the program's own SystemLocale
// knows the ANSI code pages, so this one knows none.
class IcuLocale : public LocaleApi {
 public:
  std::uint32_t GetUserDefaultLCID() override;
  unsigned AnsiCodePage(std::uint32_t) override { return 0; }
};

}  // namespace platform

#endif
