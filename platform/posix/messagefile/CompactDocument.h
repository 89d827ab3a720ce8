// A message file as the catalog reads it, kept in a few flat arrays filled in
// one pass over the file: the elements with their qualified names and
// attributes, the character data, comments and processing instructions, and
// nothing of the white space that only separates elements. Its DOM view is
// shaped like MSXML's default DOM: separating white space has no nodes, text
// content loses its leading and trailing white space, and non-element nodes
// have names that begin with '#'.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILE_COMPACTDOCUMENT_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILE_COMPACTDOCUMENT_H

#include "platform/Private.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Services.h"

namespace platform {

class CompactDocument {
 public:
  enum class Kind : std::uint8_t {
    kDocument,
    kElement,
    kText,
    kCData,
    kComment,
    kProcessingInstruction
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // A span of the text store (UTF-8).
  struct Span {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
  };

  struct Node {
    Node(Kind nodeKind, bool preserveInForce) : kind(nodeKind), preserve(preserveInForce) {}
    Kind kind;
    // Whether xml:space="preserve" is in force for the node's character
    // data: an element's own setting or the one it inherits.
    bool preserve;
    std::uint32_t nextSibling = kNone;
    std::uint32_t firstChild = kNone;
    std::uint32_t name = kNone;  // elements: an index into the names
    Span text;                   // character data, comments, processing instructions
    Span attributes;             // elements: a range of the attributes
  };

  struct Attribute {
    std::uint32_t name;  // an index into the names
    Span value;
  };

  // Node 0 is the document; the others follow in document order.
  CompactDocument();

  const Node& NodeAt(std::uint32_t index) const { return m_nodes[index]; }
  const std::string& NameAt(std::uint32_t index) const { return m_names[index]; }
  std::string TextOf(const Span& span) const { return m_text.substr(span.begin, span.length); }
  std::string_view TextView(const Span& span) const {
    return std::string_view(m_text).substr(span.begin, span.length);
  }
  const Attribute& AttributeAt(std::uint32_t index) const { return m_attributes[index]; }

  // The elements whose qualified name (prefix included) is utf8Name, in
  // document order.
  std::vector<std::uint32_t> ElementsNamed(const std::string& utf8Name) const;

  // Building, in document order.

  // The index of a qualified name, added when it is new.
  std::uint32_t NameIndex(const std::string& qualifiedName);
  // Appends text to the store; the span covers it.
  Span AppendText(const char* utf8, std::size_t length);
  // Drops what the store holds from begin on.
  void TruncateText(std::uint32_t begin) { m_text.resize(begin); }
  std::uint32_t TextSize() const { return static_cast<std::uint32_t>(m_text.size()); }
  void AppendAttribute(std::uint32_t name, Span value) {
    m_attributes.push_back(Attribute{name, value});
  }
  std::uint32_t AttributeCount() const { return static_cast<std::uint32_t>(m_attributes.size()); }
  // Adds a node as the last child of parent; returns its index.
  std::uint32_t AppendChild(std::uint32_t parent, const Node& node);

 private:
  std::vector<Node> m_nodes;
  std::vector<std::uint32_t> m_lastChild;  // per node, while the document is built
  std::vector<Attribute> m_attributes;
  std::vector<std::string> m_names;
  std::unordered_map<std::string, std::uint32_t> m_nameIndex;
  std::string m_text;
};

// Every node and node list taken from a document shares it.
using SharedCompactDocument = std::shared_ptr<const CompactDocument>;

class CompactNode : public XmlNode {
 public:
  CompactNode(SharedCompactDocument document, std::uint32_t index)
      : m_document(std::move(document)), m_index(index) {}
  std::u16string NodeName() const override;
  std::u16string TextContent() const override;
  std::unique_ptr<XmlNodeList> ChildNodes() const override;
  bool GetAttribute(const std::u16string& name, std::u16string* value) const override;

 private:
  SharedCompactDocument m_document;
  std::uint32_t m_index;
};

class CompactNodeList : public XmlNodeList {
 public:
  CompactNodeList(SharedCompactDocument document, std::vector<std::uint32_t> nodes)
      : m_document(std::move(document)), m_nodes(std::move(nodes)) {}
  long Length() const override { return static_cast<long>(m_nodes.size()); }
  std::unique_ptr<XmlNode> Item(long index) const override;

 private:
  SharedCompactDocument m_document;
  std::vector<std::uint32_t> m_nodes;
};

}  // namespace platform

#endif
