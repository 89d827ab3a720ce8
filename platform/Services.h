// The platform services that TELLAN's own classes reach, one interface per
// service. Each OS build supplies the real implementations (platform/posix,
// platform/win32); unit tests put recording fakes in their place.
#ifndef TELLAN_PLATFORM_SERVICES_H
#define TELLAN_PLATFORM_SERVICES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/MessageBoxStyle.h"

namespace platform {

// A modal message box with no owner window.
class MessageBoxApi {
 public:
  virtual ~MessageBoxApi() = default;
  // Blocks until the user has dismissed the box; the result is the button.
  virtual int MessageBoxA(const char* text, const char* caption, unsigned style) = 0;
};

// A photo list opened for reading with no sharing.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Reads up to size bytes. Returns the number read, 0 at the end of the
  // file, or -1 on a read error with the system's error number in *error.
  virtual std::ptrdiff_t Read(void* buffer, std::size_t size, long* error) = 0;
  // The file's size in bytes when it was opened, or -1 where it is not known.
  // Only a hint: it lets a reader hold a very long line in one allocation.
  virtual std::int64_t SizeHint() const { return -1; }
};

// Why a photo list could not be opened, as far as the system tells.
enum class OpenFailure {
  kUnknown,           // the system gave no reason this program tells apart
  kNotFound,          // no such file or folder
  kHeldElsewhere,     // another program holds it open or locked
  kAccessDenied,      // the user may not read it
  kPathTooLong,       // the path, or its absolute form, does not fit 260 bytes
  kNotRepresentable,  // the name has characters the system code page lacks
  kUnreachable,       // a share or server that cannot be reached
  kNotAFile,          // a folder, device or pipe
};

class FileApi {
 public:
  virtual ~FileApi() = default;
  // Read access, no sharing, existing file only; null when it cannot be opened.
  // The file opened becomes the one noted for its path (see DeleteFileA).
  virtual std::unique_ptr<OpenFile> OpenExclusiveForRead(const char* path) = 0;
  // Why the last OpenExclusiveForRead that returned null failed, with the
  // system's error number in *systemError (0 where there is none). Only for
  // the diagnostic trail: the run treats every failure alike.
  virtual OpenFailure LastOpenFailure(long* systemError) const {
    *systemError = 0;
    return OpenFailure::kUnknown;
  }
  // Notes the file now at path, without opening it for reading, as the one
  // DeleteFileA of that path may delete; nothing, when no file is there.
  virtual void PinFile(const char* path) = 0;
  // Deletes the file; the result tells whether it was deleted. For the path
  // last noted, only the very file noted (by PinFile or by a successful
  // OpenExclusiveForRead), reached through the folder it was found in then: a
  // file swapped in under the name, or a folder swapped for a link, is kept.
  virtual bool DeleteFileA(const char* path) = 0;
};

// The settings store: read-only access under HKEY_LOCAL_MACHINE, with the
// registry's result codes (0 is success) and its value sizes in bytes.
typedef void* RegKey;
class RegistryApi {
 public:
  virtual ~RegistryApi() = default;
  virtual long RegOpenKeyExA(const char* subKey, std::uint32_t options, std::uint32_t access,
                             RegKey* result) = 0;
  // With data null, only *size (and *type) are filled in.
  virtual long RegQueryValueExA(RegKey key, const char* valueName, std::uint32_t* type,
                                unsigned char* data, std::uint32_t* size) = 0;
  virtual long RegCloseKey(RegKey key) = 0;

  // Brackets reads that belong together (the settings' CRegSettings::Reads).
  // Nests.
  virtual void BeginReads() {}
  virtual void EndReads() {}
};

// Process information.
class ProcessApi {
 public:
  virtual ~ProcessApi() = default;
  // Whether this is a 32-bit process on 64-bit Windows. False wherever the
  // answer cannot be had: no IsWow64Process in kernel32, a failed call, or a
  // system without WOW64.
  virtual bool RunsUnderWow64() = 0;
};

class LocaleApi {
 public:
  virtual ~LocaleApi() = default;
  virtual std::uint32_t GetUserDefaultLCID() = 0;
  // The ANSI code page Windows gives the locale (LOCALE_IDEFAULTANSICODEPAGE);
  // 0 for a locale that has none (Unicode only) or that is not known.
  virtual unsigned AnsiCodePage(std::uint32_t lcid) = 0;
};

// The XML DOM parser. Nodes and node lists keep their document alive.
class XmlNodeList;

class XmlNode {
 public:
  virtual ~XmlNode() = default;
  virtual std::u16string NodeName() const = 0;
  virtual std::u16string TextContent() const = 0;
  // Null when the parser does not deliver the list.
  virtual std::unique_ptr<XmlNodeList> ChildNodes() const = 0;
  // False when the node has no such attribute or the look-up fails.
  virtual bool GetAttribute(const std::u16string& name, std::u16string* value) const = 0;
};

class XmlNodeList {
 public:
  virtual ~XmlNodeList() = default;
  virtual long Length() const = 0;
  // Null when the parser does not deliver the item.
  virtual std::unique_ptr<XmlNode> Item(long index) const = 0;
};

// Why a document's last load failed. The program never asks: every failure
// falls back the same way. The checker of message files tells translators.
struct XmlLoadError {
  enum class Reason {
    kNone,               // the load succeeded
    kUnknown,            // the parser cannot say
    kMissing,            // no file at the path
    kNotAFile,           // a folder, device or pipe
    kTooLarge,           // above kMaxMessageFileBytes
    kDocumentType,       // a document type declaration
    kTooManyAttributes,  // a start tag above kMaxAttributesPerStartTag
    kEncoding,           // an encoding the parser does not take, or bytes not in it
    kNotWellFormed,
  };
  Reason reason = Reason::kUnknown;
  long line = 0;  // 1-based where the parser gives a place, else 0
  long column = 0;
  std::u16string detail;  // the parser's own words, where it has any
};

class XmlDocument {
 public:
  virtual ~XmlDocument() = default;
  virtual void SetAsync(bool async) = 0;
  // Complete success or failure. The path is a narrow path in the process's
  // code page; a second load replaces what the first left.
  virtual bool Load(const char* path) = 0;
  // Null when the parser fails to produce the list.
  virtual std::unique_ptr<XmlNodeList> GetElementsByTagName(const std::u16string& name) = 0;
  // Why the last Load failed; a parser that keeps no reason cannot say.
  virtual XmlLoadError LastError() const { return XmlLoadError(); }
};

class XmlApi {
 public:
  virtual ~XmlApi() = default;
  // Null when no document object can be created.
  virtual std::unique_ptr<XmlDocument> CreateDocument() = 0;
};

// The system's diagnostic log, where administrators look: the Application
// event log (source "TELLAN", the texts of the program's message table) on
// Windows, syslog on Linux. What is logged never changes a run.
class EventLogApi {
 public:
  enum class Type { kError, kWarning, kInformation };
  virtual ~EventLogApi() = default;
  // Writes one entry with the event's identifier and its text (narrow, in
  // the process's code page). False when it could not be written.
  virtual bool WriteEntry(Type type, std::uint32_t eventId, const std::string& text) = 0;
};

// The services in use. Every member is set to the OS implementation at start;
// tests replace single members for the duration of a test.
struct Services {
  MessageBoxApi* messageBox;
  FileApi* files;
  RegistryApi* registry;
  ProcessApi* process;
  LocaleApi* locale;
  XmlApi* xml;
  EventLogApi* eventLog;
};

Services& GetServices();

// Free functions with one implementation per OS; nothing fakes them.

// A string-table entry of the program's own resources, converted to the
// code page of the current thread's locale; empty when there is none.
std::string LoadStringA(unsigned id);

// UTF-16 text converted to the code page of the current thread's locale; a
// character that the code page cannot hold becomes '?'.
std::string NarrowFromWide(const std::u16string& text);

// Exact comparison of two narrow texts in the process's multibyte code page,
// character by character as strcmp orders bytes; 0 when they are equal.
int CompareMultiByte(const char* a, const char* b);

// The characters that mark a command-line switch; one of them is dropped from
// the front of a parameter.
const char* SwitchCharacters();

#ifndef _WIN32
// Called first thing by the Linux main. A run must always reach its own end
// (VSLibClose, exit status 0), so SIGPIPE is ignored and SIGINT, SIGTERM and
// SIGHUP only dismiss the waiting message box. The Windows program has no
// such step: a GUI program gets no console signals, and a broken pipe is an
// error code of the write, never the end of the process.
void PrepareProcess();
#endif

}  // namespace platform

#endif
