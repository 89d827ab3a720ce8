// The module's side of MessageFileModule.h: the handles are the module's own DOM
// objects. No exception may leave the module, so a call that runs out of
// memory answers as a parser that cannot deliver (null, false, no text).
#include <new>
#include <string>

#include "platform/posix/messagefile/LibXmlServices.h"
#include "platform/posix/messagefile/MessageFileModule.h"

namespace {

using platform::XmlDocument;
using platform::XmlNode;
using platform::XmlNodeList;

// A handle is the module's own object address under another type: a TellanXmlDocument* is the
// XmlDocument* that CreateDocument released. A handle must therefore come from this module, and it
// goes back only through its matching release call, which deletes it through the base type.
XmlDocument* Of(TellanXmlDocument* document) { return reinterpret_cast<XmlDocument*>(document); }
const XmlNodeList* Of(const TellanXmlNodeList* list) {
  return reinterpret_cast<const XmlNodeList*>(list);
}
const XmlNode* Of(const TellanXmlNode* node) { return reinterpret_cast<const XmlNode*>(node); }

// Ownership moves out of the unique_ptr to the caller, who holds the object until ReleaseNodeList
// or ReleaseNode. A null pointer gives a null handle.
TellanXmlNodeList* Handle(std::unique_ptr<XmlNodeList> list) {
  return reinterpret_cast<TellanXmlNodeList*>(list.release());
}
TellanXmlNode* Handle(std::unique_ptr<XmlNode> node) {
  return reinterpret_cast<TellanXmlNode*>(node.release());
}

// Runs call, or answers fallback when it runs out of memory.
template <typename Result, typename Call>
Result OrWhenOutOfMemory(Result fallback, Call call) {
  // Only std::bad_alloc is caught. The fallback is then returned as though it were the call's own
  // answer.
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return fallback;
  }
}

// The sink sees text that lives only until Deliver returns, so the sink must copy it. An empty
// text still reaches the sink, with length 0.
void Deliver(const std::u16string& text, TellanTextSink sink, void* context) {
  sink(context, text.data(), text.size());
}

TellanXmlDocument* CreateDocument() {
  return OrWhenOutOfMemory<TellanXmlDocument*>(nullptr, [] {
    // One parser, made on first use, serves every document. Each CreateDocument on it silences
    // libxml2 and initialises the parser again.
    static platform::LibXmlParser parser;
    return reinterpret_cast<TellanXmlDocument*>(parser.CreateDocument().release());
  });
}

void ReleaseDocument(TellanXmlDocument* document) { delete Of(document); }

int Load(TellanXmlDocument* document, const char* path) {
  // 1 only for a loaded document. The cause of a 0 is left for LastError.
  return OrWhenOutOfMemory(0, [&] { return Of(document)->Load(path) ? 1 : 0; });
}

TellanXmlNodeList* GetElementsByTagName(TellanXmlDocument* document, const char16_t* name,
                                        std::size_t length) {
  return OrWhenOutOfMemory<TellanXmlNodeList*>(nullptr, [&] {
    // The name is copied, since the caller's text is counted in char16_t units and need not end in
    // a null.
    return Handle(Of(document)->GetElementsByTagName(std::u16string(name, length)));
  });
}

void ReleaseNodeList(TellanXmlNodeList* list) { delete Of(list); }

long Length(const TellanXmlNodeList* list) { return Of(list)->Length(); }

TellanXmlNode* Item(const TellanXmlNodeList* list, long index) {
  return OrWhenOutOfMemory<TellanXmlNode*>(nullptr, [&] { return Handle(Of(list)->Item(index)); });
}

void ReleaseNode(TellanXmlNode* node) { delete Of(node); }

// No text at all when the text cannot be had.
void NodeName(const TellanXmlNode* node, TellanTextSink sink, void* context) {
  // The 0 only gives the template its Result type. When memory runs out, the sink is simply never
  // called.
  OrWhenOutOfMemory(0, [&] {
    Deliver(Of(node)->NodeName(), sink, context);
    return 0;
  });
}

void TextContent(const TellanXmlNode* node, TellanTextSink sink, void* context) {
  OrWhenOutOfMemory(0, [&] {
    Deliver(Of(node)->TextContent(), sink, context);
    return 0;
  });
}

TellanXmlNodeList* ChildNodes(const TellanXmlNode* node) {
  return OrWhenOutOfMemory<TellanXmlNodeList*>(nullptr,
                                               [&] { return Handle(Of(node)->ChildNodes()); });
}

int GetAttribute(const TellanXmlNode* node, const char16_t* name, std::size_t length,
                 TellanTextSink sink, void* context) {
  // 1 means the value went through the sink, perhaps empty. 0 means no such attribute or no
  // memory, and the sink is not called then.
  return OrWhenOutOfMemory(0, [&] {
    std::u16string value;
    if (!Of(node)->GetAttribute(std::u16string(name, length), &value)) return 0;
    Deliver(value, sink, context);
    return 1;
  });
}

// A fresh IcuLocale on each call, so the environment is read anew every time.
std::uint32_t UserDefaultLcid() { return platform::IcuLocale().GetUserDefaultLCID(); }

int LastError(const TellanXmlDocument* document, long* line, long* column, TellanTextSink sink,
              void* context) {
  // When memory runs out, the answer is kUnknown and line and column stay as the caller had them.
  // Otherwise the answer is the reason's enumerator number.
  return OrWhenOutOfMemory(static_cast<int>(platform::XmlLoadError::Reason::kUnknown), [&] {
    platform::XmlLoadError error = reinterpret_cast<const XmlDocument*>(document)->LastError();
    *line = error.line;
    *column = error.column;
    Deliver(error.detail, sink, context);
    return static_cast<int>(error.reason);
  });
}

// Aggregate initialisation is positional, so this order must follow TellanMessageFileModule's
// members. As a static constant, it outlives every call to the entry.
const TellanMessageFileModule kModule = {
    kTellanMessageFileModuleVersion,
    CreateDocument,
    ReleaseDocument,
    Load,
    GetElementsByTagName,
    ReleaseNodeList,
    Length,
    Item,
    ReleaseNode,
    NodeName,
    TextContent,
    ChildNodes,
    GetAttribute,
    UserDefaultLcid,
    LastError,
};

}  // namespace

// extern "C" keeps the name unmangled, so it matches TELLAN_MESSAGE_FILE_MODULE_ENTRY.
extern "C" __attribute__((visibility("default"))) const TellanMessageFileModule*
TellanMessageFileModuleEntry() {
  return &kModule;
}
