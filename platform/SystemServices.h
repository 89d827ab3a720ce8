// The operating system's implementations of the platform services. Each OS
// build defines these classes in platform/<os>/; GetServices
// (SystemServices.cpp) hands them out.
#ifndef TELLAN_PLATFORM_SYSTEMSERVICES_H
#define TELLAN_PLATFORM_SYSTEMSERVICES_H

#include "platform/Services.h"

namespace platform {

// Windows: MessageBoxW with no owner window, the texts read back in the
// code page they were converted to (the thread's locale). Linux: the first
// kind of box that can be shown (posix/messagebox/MessageBoxKinds.h); a stop
// signal dismisses it.
class SystemMessageBox : public MessageBoxApi {
 public:
  int MessageBoxA(const char* text, const char* caption, unsigned style) override;
};

// Windows: CreateFileA with share mode 0. Linux: a regular file opened
// read-only and held under an exclusive lock.
class SystemFiles : public FileApi {
 public:
  std::unique_ptr<OpenFile> OpenExclusiveForRead(const char* path) override;
  void PinFile(const char* path) override;
  bool DeleteFileA(const char* path) override;
  OpenFailure LastOpenFailure(long* systemError) const override {
    *systemError = m_lastError;
    return m_lastFailure;
  }

 private:
  // Keeps why an open failed; returns null for OpenExclusiveForRead to hand on.
  std::unique_ptr<OpenFile> Failed(OpenFailure failure, long systemError) {
    m_lastFailure = failure;
    m_lastError = systemError;
    return nullptr;
  }

  OpenFailure m_lastFailure = OpenFailure::kUnknown;
  long m_lastError = 0;
};

// Windows: the system registry under HKEY_LOCAL_MACHINE. Linux: a read-only
// registry in a .reg file, parsed once for all the reads that BeginReads and
// EndReads bracket.
class SystemRegistry : public RegistryApi {
 public:
  long RegOpenKeyExA(const char* subKey, std::uint32_t options, std::uint32_t access,
                     RegKey* result) override;
  long RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type, unsigned char* data,
                        std::uint32_t* size) override;
  long RegCloseKey(RegKey key) override;
  void BeginReads() override;
  void EndReads() override;
};

// Windows: IsWow64Process, looked up in kernel32 at run time. Linux has no
// WOW64.
class SystemProcess : public ProcessApi {
 public:
  bool RunsUnderWow64() override;
};

// Windows: GetUserDefaultLCID. Linux: the locale the environment names,
// mapped by ICU in the message-file module (posix/messagefile/MessageFileModule.h).
// AnsiCodePage: GetLocaleInfoW on Windows; on Linux the table of Windows'
// answers (posix/locale/AnsiCodePages.inc).
class SystemLocale : public LocaleApi {
 public:
  std::uint32_t GetUserDefaultLCID() override;
  unsigned AnsiCodePage(std::uint32_t lcid) override;
};

// Windows: the system's MSXML document component, created through COM.
// Linux: libxml2, in the message-file module loaded on first use
// (posix/messagefile/MessageFileModule.h); null when the module cannot be loaded.
class SystemXmlParser : public XmlApi {
 public:
  std::unique_ptr<XmlDocument> CreateDocument() override;
};

// Windows: ReportEventW under the event source "TELLAN", whose message
// table (res/EventMessages.mc) is in the program. Linux: syslog, facility
// user, as "tellan".
class SystemEventLog : public EventLogApi {
 public:
  bool WriteEntry(Type type, std::uint32_t eventId, const std::string& text) override;
};

}  // namespace platform

#endif
