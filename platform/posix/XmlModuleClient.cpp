// The program's side of XmlModule.h: the DOM and the locale identifier,
// served by the message-file module loaded on first use.
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "platform/SystemServices.h"
#include "platform/posix/XmlModule.h"

namespace platform {
namespace {

// What Windows reports for a user locale that has no identifier of its own;
// without the module no message file can be read, so nothing can match it.
constexpr std::uint32_t kLocaleCustomDefault = 0x0C00;

// Opens the module from the folders that the dynamic loader searches for the
// program's own libraries (its RUNPATH first). The search is done here, not
// left to dlopen: dlopen searches the RUNPATH of its caller, and under a
// sanitizer that intercepts it the caller is the sanitizer's runtime.
void* OpenModule() {
  void* program = dlopen(nullptr, RTLD_NOW);
  if (program == nullptr) return nullptr;
  Dl_serinfo size;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return nullptr;
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* paths = reinterpret_cast<Dl_serinfo*>(storage.data());
  *paths = size;
  if (dlinfo(program, RTLD_DI_SERINFO, paths) != 0) return nullptr;
  for (unsigned i = 0; i < paths->dls_cnt; ++i) {
    const std::string file = std::string(paths->dls_serpath[i].dls_name) + "/" + TELLAN_XML_MODULE_FILE;
    if (access(file.c_str(), F_OK) != 0) continue;
    // Never closed, since the handles handed out point into it.
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return nullptr;
}

const TellanXmlModule* LoadModule() {
  void* library = OpenModule();
  if (library == nullptr) return nullptr;
  auto entry = reinterpret_cast<TellanXmlModuleEntryFunction>(dlsym(library, TELLAN_XML_MODULE_ENTRY));
  const TellanXmlModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr || module->version != kTellanXmlModuleVersion) return nullptr;
  return module;
}

// Null when the module is missing or of another version: the program then
// reads no message file and shows its built-in texts.
const TellanXmlModule* Module() {
  static const TellanXmlModule* const module = LoadModule();
  return module;
}

// Collects a text that the module hands out during one of its calls. The
// sink runs inside that call, and no exception may pass through the module's
// frames (they belong to another unwinder's view of the world), so running
// out of memory is noted there and raised once the call has returned.
class TextSink {
 public:
  static void Append(void* context, const char16_t* text, std::size_t length) noexcept {
    auto* sink = static_cast<TextSink*>(context);
    if (sink->m_outOfMemory) return;
    try {
      sink->m_text.append(text, length);
    } catch (...) {
      sink->m_outOfMemory = true;
    }
  }

  std::u16string Take() {
    if (m_outOfMemory) throw std::bad_alloc();
    return std::move(m_text);
  }

 private:
  std::u16string m_text;
  bool m_outOfMemory = false;
};

class ModuleNodeList : public XmlNodeList {
 public:
  explicit ModuleNodeList(TellanXmlNodeList* list) : m_list(list) {}
  ~ModuleNodeList() override { Module()->releaseNodeList(m_list); }
  ModuleNodeList(const ModuleNodeList&) = delete;
  ModuleNodeList& operator=(const ModuleNodeList&) = delete;

  long Length() const override { return Module()->length(m_list); }
  std::unique_ptr<XmlNode> Item(long index) const override;

 private:
  TellanXmlNodeList* m_list;
};

std::unique_ptr<XmlNodeList> WrapList(TellanXmlNodeList* list) {
  if (list == nullptr) return nullptr;
  return std::make_unique<ModuleNodeList>(list);
}

class ModuleNode : public XmlNode {
 public:
  explicit ModuleNode(TellanXmlNode* node) : m_node(node) {}
  ~ModuleNode() override { Module()->releaseNode(m_node); }
  ModuleNode(const ModuleNode&) = delete;
  ModuleNode& operator=(const ModuleNode&) = delete;

  std::u16string NodeName() const override {
    TextSink name;
    Module()->nodeName(m_node, TextSink::Append, &name);
    return name.Take();
  }

  std::u16string TextContent() const override {
    TextSink text;
    Module()->textContent(m_node, TextSink::Append, &text);
    return text.Take();
  }

  std::unique_ptr<XmlNodeList> ChildNodes() const override { return WrapList(Module()->childNodes(m_node)); }

  bool GetAttribute(const std::u16string& name, std::u16string* value) const override {
    TextSink found;
    const bool present = Module()->getAttribute(m_node, name.data(), name.size(), TextSink::Append, &found) != 0;
    std::u16string text = found.Take();
    if (!present) return false;
    *value = std::move(text);
    return true;
  }

 private:
  TellanXmlNode* m_node;
};

std::unique_ptr<XmlNode> ModuleNodeList::Item(long index) const {
  TellanXmlNode* node = Module()->item(m_list, index);
  if (node == nullptr) return nullptr;
  return std::make_unique<ModuleNode>(node);
}

class ModuleDocument : public XmlDocument {
 public:
  explicit ModuleDocument(TellanXmlDocument* document) : m_document(document) {}
  ~ModuleDocument() override { Module()->releaseDocument(m_document); }
  ModuleDocument(const ModuleDocument&) = delete;
  ModuleDocument& operator=(const ModuleDocument&) = delete;

  // The module's parser loads synchronously whatever is asked.
  void SetAsync(bool) override {}

  bool Load(const char* path) override { return Module()->load(m_document, path) != 0; }

  std::unique_ptr<XmlNodeList> GetElementsByTagName(const std::u16string& name) override {
    return WrapList(Module()->getElementsByTagName(m_document, name.data(), name.size()));
  }

 private:
  TellanXmlDocument* m_document;
};

}  // namespace

std::unique_ptr<XmlDocument> SystemXmlParser::CreateDocument() {
  const TellanXmlModule* module = Module();
  TellanXmlDocument* document = module != nullptr ? module->createDocument() : nullptr;
  if (document == nullptr) return nullptr;
  return std::make_unique<ModuleDocument>(document);
}

std::uint32_t SystemLocale::GetUserDefaultLCID() {
  const TellanXmlModule* module = Module();
  return module != nullptr ? module->userDefaultLcid() : kLocaleCustomDefault;
}

}  // namespace platform
