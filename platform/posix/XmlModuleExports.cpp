// The module's side of XmlModule.h: the handles are the module's own DOM
// objects. No exception may leave the module, so a call that runs out of
// memory answers as a parser that cannot deliver (null, false, no text).
#include <new>
#include <string>

#include "platform/posix/LibXmlServices.h"
#include "platform/posix/XmlModule.h"

namespace {

using platform::XmlDocument;
using platform::XmlNode;
using platform::XmlNodeList;

// A handle is the module's own DOM object under an opaque type, so each conversion is a
// reinterpret_cast back; it holds only for handles this module handed out.
XmlDocument* Of(TellanXmlDocument* document) { return reinterpret_cast<XmlDocument*>(document); }
const XmlNodeList* Of(const TellanXmlNodeList* list) { return reinterpret_cast<const XmlNodeList*>(list); }
const XmlNode* Of(const TellanXmlNode* node) { return reinterpret_cast<const XmlNode*>(node); }

// Ownership passes to the caller, who must give the pointer back to the matching Release function;
// a null list becomes a null handle.
TellanXmlNodeList* Handle(std::unique_ptr<XmlNodeList> list) {
  return reinterpret_cast<TellanXmlNodeList*>(list.release());
}
TellanXmlNode* Handle(std::unique_ptr<XmlNode> node) { return reinterpret_cast<TellanXmlNode*>(node.release()); }

// The whole text reaches the sink in one call, its length in UTF-16 units, with no terminator.
void Deliver(const std::u16string& text, TellanTextSink sink, void* context) {
  sink(context, text.data(), text.size());
}

// One parser, built on the first call, serves every document; a bad_alloc becomes a null document
// rather than leaving the module.
TellanXmlDocument* CreateDocument() {
  try {
    static platform::LibXmlParser parser;
    return reinterpret_cast<TellanXmlDocument*>(parser.CreateDocument().release());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Deletes what CreateDocument handed out; the program's ModuleDocument calls this from its
// destructor.
void ReleaseDocument(TellanXmlDocument* document) { delete Of(document); }

int Load(TellanXmlDocument* document, const char* path) {
  try {
    return Of(document)->Load(path) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

TellanXmlNodeList* GetElementsByTagName(TellanXmlDocument* document, const char16_t* name,
                                        std::size_t length) {
  try {
    return Handle(Of(document)->GetElementsByTagName(std::u16string(name, length)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void ReleaseNodeList(TellanXmlNodeList* list) { delete Of(list); }

long Length(const TellanXmlNodeList* list) { return Of(list)->Length(); }

TellanXmlNode* Item(const TellanXmlNodeList* list, long index) {
  try {
    return Handle(Of(list)->Item(index));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void ReleaseNode(TellanXmlNode* node) { delete Of(node); }

// Running out of memory delivers nothing, so the program's sink sees an empty name.
void NodeName(const TellanXmlNode* node, TellanTextSink sink, void* context) {
  try {
    Deliver(Of(node)->NodeName(), sink, context);
  } catch (const std::bad_alloc&) {
  }
}

void TextContent(const TellanXmlNode* node, TellanTextSink sink, void* context) {
  try {
    Deliver(Of(node)->TextContent(), sink, context);
  } catch (const std::bad_alloc&) {
  }
}

TellanXmlNodeList* ChildNodes(const TellanXmlNode* node) {
  try {
    return Handle(Of(node)->ChildNodes());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The name is built from its length, so it needs no terminator; 1 means the value went to the
// sink, 0 that the attribute is absent or memory ran out.
int GetAttribute(const TellanXmlNode* node, const char16_t* name, std::size_t length, TellanTextSink sink,
                 void* context) {
  try {
    std::u16string value;
    if (!Of(node)->GetAttribute(std::u16string(name, length), &value)) return 0;
    Deliver(value, sink, context);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::uint32_t UserDefaultLcid() { return platform::IcuLocale().GetUserDefaultLCID(); }

// The functions are matched to the fields of TellanXmlModule by position, so their order must
// follow it; the program refuses a table whose version differs.
const TellanXmlModule kModule = {
    kTellanXmlModuleVersion, CreateDocument, ReleaseDocument, Load,         GetElementsByTagName,
    ReleaseNodeList,         Length,         Item,            ReleaseNode,  NodeName,
    TextContent,             ChildNodes,     GetAttribute,    UserDefaultLcid,
};

}  // namespace

// Exported unmangled so the program can find it with dlsym; every call returns the same static
// table.
extern "C" __attribute__((visibility("default"))) const TellanXmlModule* TellanXmlModuleEntry() {
  return &kModule;
}
