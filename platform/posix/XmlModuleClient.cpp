// The program's side of XmlModule.h: the DOM and the locale identifier,
// served by the message-file module loaded on first use.
#include <dlfcn.h>

#include <string>

#include "platform/SystemServices.h"
#include "platform/posix/XmlModule.h"

namespace platform {
namespace {

// What Windows reports for a user locale that has no identifier of its own;
// without the module no message file can be read, so nothing can match it.
constexpr std::uint32_t kLocaleCustomDefault = 0x0C00;

const TellanXmlModule* LoadModule() {
  // Found through the program's RUNPATH; never closed, since the handles
  // handed out point into it.
  void* library = dlopen(TELLAN_XML_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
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

void AppendText(void* context, const char16_t* text, std::size_t length) {
  static_cast<std::u16string*>(context)->append(text, length);
}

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
    std::u16string name;
    Module()->nodeName(m_node, AppendText, &name);
    return name;
  }

  std::u16string TextContent() const override {
    std::u16string text;
    Module()->textContent(m_node, AppendText, &text);
    return text;
  }

  std::unique_ptr<XmlNodeList> ChildNodes() const override { return WrapList(Module()->childNodes(m_node)); }

  bool GetAttribute(const std::u16string& name, std::u16string* value) const override {
    std::u16string found;
    if (Module()->getAttribute(m_node, name.data(), name.size(), AppendText, &found) == 0) return false;
    *value = std::move(found);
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
