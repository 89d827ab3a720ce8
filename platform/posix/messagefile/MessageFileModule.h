// The narrow interface between the program and its message-file module,
// tellan-xml.so, which holds everything that needs libxml2 and ICU. The
// program loads the module when it first reads a message file (or asks for
// the user's locale identifier, which only serves that), so a run that shows
// no box never maps either library.
//
// Only C types cross, although both sides load the one shared C++ runtime:
// neither binds the other's template instances or sees its exceptions (each
// exports nothing but its entry point). Handles belong to the module and are
// given back through their release function; texts come out through a sink
// that copies them before the call returns.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILE_MESSAGEFILEMODULE_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILE_MESSAGEFILEMODULE_H

#include "platform/Private.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// Raised whenever a function below changes its meaning or signature.
constexpr unsigned kTellanMessageFileModuleVersion = 2;

// The file the program looks for in its library search path (RUNPATH first):
// beside the program in the build tree, in its private library folder once
// installed.
#define TELLAN_MESSAGE_FILE_MODULE_FILE "tellan-xml.so"
#define TELLAN_MESSAGE_FILE_MODULE_ENTRY "TellanMessageFileModuleEntry"

struct TellanXmlDocument;
struct TellanXmlNodeList;
struct TellanXmlNode;

typedef void (*TellanTextSink)(void* context, const char16_t* text, std::size_t length);

// The calls mirror platform::XmlDocument, XmlNodeList, XmlNode and LocaleApi;
// a null handle stands where those return null, a zero int for false.
struct TellanMessageFileModule {
  unsigned version;
  TellanXmlDocument* (*createDocument)();
  void (*releaseDocument)(TellanXmlDocument* document);
  int (*load)(TellanXmlDocument* document, const char* path);
  TellanXmlNodeList* (*getElementsByTagName)(TellanXmlDocument* document, const char16_t* name,
                                             std::size_t length);
  void (*releaseNodeList)(TellanXmlNodeList* list);
  long (*length)(const TellanXmlNodeList* list);
  TellanXmlNode* (*item)(const TellanXmlNodeList* list, long index);
  void (*releaseNode)(TellanXmlNode* node);
  void (*nodeName)(const TellanXmlNode* node, TellanTextSink sink, void* context);
  void (*textContent)(const TellanXmlNode* node, TellanTextSink sink, void* context);
  TellanXmlNodeList* (*childNodes)(const TellanXmlNode* node);
  int (*getAttribute)(const TellanXmlNode* node, const char16_t* name, std::size_t length,
                      TellanTextSink sink, void* context);
  std::uint32_t (*userDefaultLcid)();
  // platform::XmlLoadError of the document's last load: the reason as its
  // enumerator's number, the place, and the parser's words through the sink.
  int (*lastError)(const TellanXmlDocument* document, long* line, long* column, TellanTextSink sink,
                   void* context);
};

// The one symbol the module exports.
typedef const TellanMessageFileModule* (*TellanMessageFileModuleEntryFunction)();
}

namespace platform {

// What Windows reports for a user locale that has no identifier of its own:
// the module's answer for a locale ICU cannot map, and the program's when
// the module cannot be loaded (no message file can be read then, so nothing
// can match it).
constexpr std::uint32_t kLocaleCustomDefault = 0x0C00;

}  // namespace platform

#endif
