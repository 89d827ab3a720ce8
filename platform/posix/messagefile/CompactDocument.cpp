/*
 * Builds the flat node, name, attribute and text arrays and serves them through a DOM view. The
 * builder calls NameIndex, AppendText and AppendChild in document order. AppendChild links each
 * new node after its parent's current last child through m_lastChild, so sibling chains come out
 * in order without being walked. CompactNode and CompactNodeList read the arrays by index and each
 * holds the shared document, so the document lives as long as any node or list taken from it.
 * TextContent gathers the character data below a node and trims white space only at the outer ends
 * of the result.
 */
#include "platform/posix/messagefile/CompactDocument.h"

#include "platform/posix/messagefile/Utf16Text.h"

namespace platform {
namespace {

// Processing instructions are named so that they can never equal a message
// key: a DOM would name one after its target, and <?MsgBoxTitle x?> would
// then pass for a message.
constexpr char16_t kProcessingInstructionName[] = u"#processing-instruction";

// Only XML's four white space characters count; other Unicode spaces stay in the text.
bool IsXmlWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::u16string Wide(const std::string& utf8) { return WideFromUtf8(utf8.data(), utf8.size()); }

// A run of character data; white space at the ends of the text content is
// trimmed from text, never from CDATA sections.
struct Piece {
  std::string text;
  // True for text nodes, false for CDATA sections; TrimEnds stops at the first piece that is
  // false, from either end.
  bool trimmable;
};

// Separating white space was never stored, so every character data node
// below the node counts.
void CollectCharacterData(const CompactDocument& document, std::uint32_t parent,
                          std::vector<Piece>* pieces) {
  // Recurses depth-first into child elements, so the pieces come out in document order.
  for (std::uint32_t child = document.NodeAt(parent).firstChild; child != CompactDocument::kNone;
       child = document.NodeAt(child).nextSibling) {
    const CompactDocument::Node& node = document.NodeAt(child);
    switch (node.kind) {
      case CompactDocument::Kind::kText:
        pieces->push_back({document.TextOf(node.text), true});
        break;
      case CompactDocument::Kind::kCData:
        pieces->push_back({document.TextOf(node.text), false});
        break;
      case CompactDocument::Kind::kElement:
        CollectCharacterData(document, child, pieces);
        break;
      default:  // comments and processing instructions carry no text
        break;
    }
  }
}

// Leading white space is stripped piece by piece from the front, and trailing white space from the
// back. A piece that is emptied passes the trimming on to the next one; a CDATA piece stops it.
// Example: pieces "\n " (text), "Hi " (text), " x " (CDATA): the front pass empties the first
// piece and leaves "Hi " as it is; the back pass stops at the CDATA piece at once, so the result
// is "Hi  x ".
void TrimEnds(std::vector<Piece>* pieces) {
  for (Piece& piece : *pieces) {
    if (!piece.trimmable) break;
    std::size_t start = 0;
    while (start < piece.text.size() && IsXmlWhiteSpace(piece.text[start])) ++start;
    piece.text.erase(0, start);
    if (!piece.text.empty()) break;
  }
  for (auto it = pieces->rbegin(); it != pieces->rend(); ++it) {
    if (!it->trimmable) break;
    std::size_t end = it->text.size();
    while (end > 0 && IsXmlWhiteSpace(it->text[end - 1])) --end;
    it->text.erase(end);
    if (!it->text.empty()) break;
  }
}

}  // namespace

// Node 0 is the document, where the builder's stack of open nodes begins. m_lastChild grows in
// step with m_nodes, so both can be indexed by the same node number.
CompactDocument::CompactDocument() {
  m_nodes.push_back(Node{Kind::kDocument, false});
  m_lastChild.push_back(kNone);
}

// Scans every node, so the cost grows with the node count. A name that was never interned returns
// an empty list without a scan.
std::vector<std::uint32_t> CompactDocument::ElementsNamed(const std::string& utf8Name) const {
  std::vector<std::uint32_t> found;
  auto it = m_nameIndex.find(utf8Name);
  if (it == m_nameIndex.end()) return found;
  const std::uint32_t wanted = it->second;
  for (std::uint32_t i = 0; i < m_nodes.size(); ++i) {
    if (m_nodes[i].kind == Kind::kElement && m_nodes[i].name == wanted) found.push_back(i);
  }
  return found;
}

// Names are interned, so an equal qualified name always gets the same index, and elements can be
// matched by comparing integers.
std::uint32_t CompactDocument::NameIndex(const std::string& qualifiedName) {
  auto it = m_nameIndex.find(qualifiedName);
  if (it != m_nameIndex.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(m_names.size());
  m_names.push_back(qualifiedName);
  m_nameIndex.emplace(qualifiedName, index);
  return index;
}

CompactDocument::Span CompactDocument::AppendText(const char* utf8, std::size_t length) {
  // The span is taken before the append, so it begins at the old size of the store.
  Span span{static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(length)};
  m_text.append(utf8, length);
  return span;
}

// The parent must already be a node. The parent's first child sets its firstChild; each later
// child is linked from the previous last child's nextSibling.
std::uint32_t CompactDocument::AppendChild(std::uint32_t parent, const Node& node) {
  const auto index = static_cast<std::uint32_t>(m_nodes.size());
  m_nodes.push_back(node);
  m_lastChild.push_back(kNone);
  std::uint32_t& last = m_lastChild[parent];
  if (last == kNone) {
    m_nodes[parent].firstChild = index;
  } else {
    m_nodes[last].nextSibling = index;
  }
  last = index;
  return index;
}

std::u16string CompactNode::NodeName() const {
  const CompactDocument::Node& node = m_document->NodeAt(m_index);
  switch (node.kind) {
    case CompactDocument::Kind::kElement:
      return Wide(m_document->NameAt(node.name));
    case CompactDocument::Kind::kText:
      return u"#text";
    case CompactDocument::Kind::kCData:
      return u"#cdata-section";
    case CompactDocument::Kind::kComment:
      return u"#comment";
    case CompactDocument::Kind::kProcessingInstruction:
      return kProcessingInstructionName;
    case CompactDocument::Kind::kDocument:
      return u"#document";
  }
  // Reached only if kind holds a value outside the enumeration.
  return u"#node";
}

// Elements and the document join all the character data below them. A lone text node is trimmed
// the same way, while CDATA, comments and processing instructions return their data untrimmed.
std::u16string CompactNode::TextContent() const {
  const CompactDocument::Node& node = m_document->NodeAt(m_index);
  std::vector<Piece> pieces;
  switch (node.kind) {
    case CompactDocument::Kind::kElement:
    case CompactDocument::Kind::kDocument:
      CollectCharacterData(*m_document, m_index, &pieces);
      break;
    case CompactDocument::Kind::kText:
      pieces.push_back({m_document->TextOf(node.text), true});
      break;
    default:  // CDATA, comments, processing instructions: their data as it is
      return Wide(m_document->TextOf(node.text));
  }
  // The node's own preserve setting decides for everything gathered below it.
  if (!node.preserve) TrimEnds(&pieces);
  std::string text;
  for (const Piece& piece : pieces) text += piece.text;
  return Wide(text);
}

std::unique_ptr<XmlNodeList> CompactNode::ChildNodes() const {
  std::vector<std::uint32_t> children;
  for (std::uint32_t child = m_document->NodeAt(m_index).firstChild;
       child != CompactDocument::kNone; child = m_document->NodeAt(child).nextSibling) {
    children.push_back(child);
  }
  return std::make_unique<CompactNodeList>(m_document, std::move(children));
}

// Matching is on the UTF-8 qualified name, so "xml:space" must be asked for with its prefix. value
// may be null to test only whether the attribute is present.
bool CompactNode::GetAttribute(const std::u16string& name, std::u16string* value) const {
  const CompactDocument::Node& node = m_document->NodeAt(m_index);
  if (node.kind != CompactDocument::Kind::kElement) return false;
  const std::string wanted = Utf8FromWide(name);
  for (std::uint32_t i = 0; i < node.attributes.length; ++i) {
    const CompactDocument::Attribute& attribute =
        m_document->AttributeAt(node.attributes.begin + i);
    if (m_document->NameAt(attribute.name) != wanted) continue;
    if (value != nullptr) *value = Wide(m_document->TextOf(attribute.value));
    return true;
  }
  return false;
}

std::unique_ptr<XmlNode> CompactNodeList::Item(long index) const {
  // An index out of range gives null rather than an error. Each call makes a new CompactNode that
  // shares the document.
  if (index < 0 || static_cast<std::size_t>(index) >= m_nodes.size()) return nullptr;
  return std::make_unique<CompactNode>(m_document, m_nodes[static_cast<std::size_t>(index)]);
}

}  // namespace platform
