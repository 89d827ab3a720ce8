// The XML DOM parser on Linux: the program's side of the DOM that the
// message-file module serves (messagefile/MessageFileModule.h).
#include <cstddef>
#include <new>
#include <string>

#include "platform/SystemServices.h"
#include "platform/posix/MessageFileModuleLoader.h"

namespace platform {
namespace {

// Collects a text that the module hands out during one of its calls. The
// sink runs inside that call, and no exception may pass through the module's
// C interface (its own guards would take it for theirs), so running out of
// memory is noted there and raised once the call has returned.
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
  ~ModuleNodeList() override { MessageFileModule()->releaseNodeList(m_list); }
  ModuleNodeList(const ModuleNodeList&) = delete;
  ModuleNodeList& operator=(const ModuleNodeList&) = delete;

  long Length() const override { return MessageFileModule()->length(m_list); }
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
  ~ModuleNode() override { MessageFileModule()->releaseNode(m_node); }
  ModuleNode(const ModuleNode&) = delete;
  ModuleNode& operator=(const ModuleNode&) = delete;

  std::u16string NodeName() const override {
    TextSink name;
    MessageFileModule()->nodeName(m_node, TextSink::Append, &name);
    return name.Take();
  }

  std::u16string TextContent() const override {
    TextSink text;
    MessageFileModule()->textContent(m_node, TextSink::Append, &text);
    return text.Take();
  }

  std::unique_ptr<XmlNodeList> ChildNodes() const override {
    return WrapList(MessageFileModule()->childNodes(m_node));
  }

  bool GetAttribute(const std::u16string& name, std::u16string* value) const override {
    TextSink found;
    const bool present = MessageFileModule()->getAttribute(m_node, name.data(), name.size(),
                                                           TextSink::Append, &found) != 0;
    std::u16string text = found.Take();
    if (!present) return false;
    *value = std::move(text);
    return true;
  }

 private:
  TellanXmlNode* m_node;
};

std::unique_ptr<XmlNode> ModuleNodeList::Item(long index) const {
  TellanXmlNode* node = MessageFileModule()->item(m_list, index);
  if (node == nullptr) return nullptr;
  return std::make_unique<ModuleNode>(node);
}

class ModuleDocument : public XmlDocument {
 public:
  explicit ModuleDocument(TellanXmlDocument* document) : m_document(document) {}
  ~ModuleDocument() override { MessageFileModule()->releaseDocument(m_document); }
  ModuleDocument(const ModuleDocument&) = delete;
  ModuleDocument& operator=(const ModuleDocument&) = delete;

  // The module's parser loads synchronously whatever is asked.
  void SetAsync(bool) override {}

  bool Load(const char* path) override { return MessageFileModule()->load(m_document, path) != 0; }

  std::unique_ptr<XmlNodeList> GetElementsByTagName(const std::u16string& name) override {
    return WrapList(
        MessageFileModule()->getElementsByTagName(m_document, name.data(), name.size()));
  }

  XmlLoadError LastError() const override {
    XmlLoadError error;
    TextSink detail;
    error.reason = static_cast<XmlLoadError::Reason>(MessageFileModule()->lastError(
        m_document, &error.line, &error.column, TextSink::Append, &detail));
    error.detail = detail.Take();
    return error;
  }

 private:
  TellanXmlDocument* m_document;
};

}  // namespace

std::unique_ptr<XmlDocument> SystemXmlParser::CreateDocument() {
  const TellanMessageFileModule* module = MessageFileModule();
  TellanXmlDocument* document = module != nullptr ? module->createDocument() : nullptr;
  if (document == nullptr) return nullptr;
  return std::make_unique<ModuleDocument>(document);
}

}  // namespace platform
