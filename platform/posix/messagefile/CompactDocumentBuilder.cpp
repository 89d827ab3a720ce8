/*
 * Turns libxml2's SAX2 callbacks into calls on a CompactDocumentBuilder. UseBuilderEvents points
 * the parser at the free functions below. These find the builder through the context's _private
 * field and call it inside Guarded, so no exception crosses libxml2. Character data is written
 * straight into the text store across Characters calls and becomes a node only in EndText, which
 * every other event calls first. m_open is the stack of open nodes, starting with the document,
 * and its top is the parent of each new node. A document type declaration or a failed allocation
 * stops the parser and sets refused or error.
 */
#include "platform/posix/messagefile/CompactDocumentBuilder.h"

#include <libxml/xmlerror.h>

#include <cstring>
#include <new>

namespace platform {

void CompactDocumentBuilder::Characters(const xmlChar* text, int length) {
  // libxml2 may split one run of text over several calls. These calls append contiguously and the
  // start of the run is recorded once, so EndText sees a single span.
  if (!m_pendingText) {
    m_pendingText = true;
    m_pendingBegin = m_document->TextSize();
  }
  m_document->AppendText(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

void CompactDocumentBuilder::StartElement(const xmlChar* localName, const xmlChar* prefix,
                                          int attributeCount, const xmlChar** attributes) {
  // The pending text is closed first, so it lands before this element under the same parent.
  EndText();
  const std::uint32_t parent = m_open.back();
  // The element inherits preserve from its parent; an xml:space attribute below may override it.
  CompactDocument::Node element{CompactDocument::Kind::kElement,
                                m_document->NodeAt(parent).preserve};
  element.name = NameIndex(prefix, localName);
  element.attributes.begin = m_document->AttributeCount();
  element.attributes.length = static_cast<std::uint32_t>(attributeCount);
  // Five pointers an attribute: local name, prefix, URI, value, its end.
  for (int i = 0; i < attributeCount; ++i) {
    const xmlChar** attribute = attributes + std::ptrdiff_t{5} * i;
    const std::string value = AttributeValue(attribute[3], attribute[4]);
    // An xml:space value other than "preserve" or "default" leaves the inherited setting as it is.
    if (IsXmlSpace(attribute[1], attribute[0])) {
      if (value == "preserve") element.preserve = true;
      if (value == "default") element.preserve = false;
    }
    // Attributes are appended contiguously, so begin plus the attribute count covers exactly this
    // element's attributes.
    m_document->AppendAttribute(NameIndex(attribute[1], attribute[0]),
                                m_document->AppendText(value.data(), value.size()));
  }
  m_open.push_back(m_document->AppendChild(parent, element));
}

void CompactDocumentBuilder::EndElement() {
  EndText();
  // The document entry is never popped, so m_open.back() stays valid even for an unbalanced end
  // event.
  if (m_open.size() > 1) m_open.pop_back();
}

void CompactDocumentBuilder::Data(CompactDocument::Kind kind, const char* text,
                                  std::size_t length) {
  EndText();
  const std::uint32_t parent = m_open.back();
  CompactDocument::Node node{kind, m_document->NodeAt(parent).preserve};
  node.text = m_document->AppendText(text, length);
  m_document->AppendChild(parent, node);
}

bool CompactDocumentBuilder::IsXmlSpace(const xmlChar* prefix, const xmlChar* localName) {
  return prefix != nullptr && xmlStrEqual(prefix, BAD_CAST "xml") &&
         xmlStrEqual(localName, BAD_CAST "space");
}

// Example: the literal text "&#38;" in a file arrives as "&#38;#38;". The first match becomes "&",
// giving "&#38;", and the next search starts after that ampersand. An ampersand produced here is
// therefore never read again as the start of a reference.
std::string CompactDocumentBuilder::AttributeValue(const xmlChar* begin, const xmlChar* end) {
  std::string value(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
  static const std::string kAmpersand = "&#38;";
  for (std::size_t at = value.find(kAmpersand); at != std::string::npos;
       at = value.find(kAmpersand, at + 1)) {
    value.replace(at, kAmpersand.size(), "&");
  }
  return value;
}

// The cache is keyed on libxml2's pointers. On a miss the name is built as "prefix:local", or the
// local name alone when there is no prefix, and then interned by its text.
std::uint32_t CompactDocumentBuilder::NameIndex(const xmlChar* prefix, const xmlChar* localName) {
  const NamePair key{prefix, localName};
  auto seen = m_namesSeen.find(key);
  if (seen != m_namesSeen.end()) return seen->second;
  std::string name;
  if (prefix != nullptr) {
    name = reinterpret_cast<const char*>(prefix);
    name += ':';
  }
  if (localName != nullptr) name += reinterpret_cast<const char*>(localName);
  const std::uint32_t index = m_document->NameIndex(name);
  m_namesSeen.emplace(key, index);
  return index;
}

// Example: "\n  " between two elements under a parent without preserve makes no node.
void CompactDocumentBuilder::EndText() {
  if (!m_pendingText) return;
  m_pendingText = false;
  const std::uint32_t parent = m_open.back();
  const bool preserve = m_document->NodeAt(parent).preserve;
  CompactDocument::Span span{m_pendingBegin, m_document->TextSize() - m_pendingBegin};
  if (!preserve && AllWhiteSpace(span)) {
    // The bytes of the dropped run are given back, so the store keeps only text that nodes refer
    // to.
    m_document->TruncateText(m_pendingBegin);
    return;
  }
  CompactDocument::Node text{CompactDocument::Kind::kText, preserve};
  text.text = span;
  m_document->AppendChild(parent, text);
}

bool CompactDocumentBuilder::AllWhiteSpace(const CompactDocument::Span& span) const {
  for (char c : m_document->TextView(span)) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

namespace {

CompactDocumentBuilder& BuilderOf(void* context) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  return *static_cast<CompactDocumentBuilder*>(parser->_private);
}

// No exception may pass through libxml2: a file whose document cannot be
// held is one that could not be read.
template <typename Step>
void Guarded(void* context, Step step) {
  try {
    step(BuilderOf(context));
  } catch (const std::bad_alloc&) {
    // A failed allocation counts as an error. Stopping the parser ends the events, so no
    // half-built step is followed by another.
    BuilderOf(context).error = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
  }
}

// Any document type declaration ends the parse before its internal subset is
// read. That is where entities are declared, so neither a billion-laughs file
// nor one that repeats a large entity, nor an external entity or DTD, gets any
// further; the predefined entities and character references need no DTD.
// MSXML 6 prohibits DTDs by default in the same way.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  // Only refused is set here; firstError is left as it was.
  BuilderOf(context).refused = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// Namespace declarations arrive apart from the attributes and are not recorded.
void OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*,
                    int, const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  Guarded(context, [&](CompactDocumentBuilder& builder) {
    builder.StartElement(localName, prefix, attributeCount, attributes);
  });
}

void OnEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Guarded(context, [](CompactDocumentBuilder& builder) { builder.EndElement(); });
}

void OnCharacters(void* context, const xmlChar* text, int length) {
  Guarded(context, [&](CompactDocumentBuilder& builder) { builder.Characters(text, length); });
}

void OnCData(void* context, const xmlChar* text, int length) {
  Guarded(context, [&](CompactDocumentBuilder& builder) {
    builder.Data(CompactDocument::Kind::kCData, reinterpret_cast<const char*>(text),
                 static_cast<std::size_t>(length));
  });
}

const char* TextOrEmpty(const xmlChar* text) {
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void OnComment(void* context, const xmlChar* text) {
  Guarded(context, [&](CompactDocumentBuilder& builder) {
    builder.Data(CompactDocument::Kind::kComment, TextOrEmpty(text),
                 std::strlen(TextOrEmpty(text)));
  });
}

void OnProcessingInstruction(void* context, const xmlChar*, const xmlChar* data) {
  Guarded(context, [&](CompactDocumentBuilder& builder) {
    builder.Data(CompactDocument::Kind::kProcessingInstruction, TextOrEmpty(data),
                 std::strlen(TextOrEmpty(data)));
  });
}

// Warnings are skipped. Only the first error's details are kept; later errors only keep the flag
// set.
void RecordError(void* context, xmlErrorPtr error) {
  if (error == nullptr || error->level < XML_ERR_ERROR) return;
  Guarded(context, [error](CompactDocumentBuilder& builder) {
    if (!builder.error) {
      builder.firstError.domain = error->domain;
      builder.firstError.code = error->code;
      builder.firstError.line = error->line;
      builder.firstError.column = error->int2;
      builder.firstError.message = TextOrEmpty(reinterpret_cast<const xmlChar*>(error->message));
    }
    builder.error = true;
  });
}

}  // namespace

void UseBuilderEvents(xmlParserCtxtPtr parser, CompactDocumentBuilder* builder) {
  parser->_private = builder;
  xmlSAXHandler* events = parser->sax;
  const unsigned initialized = events->initialized;
  // Every handler libxml2 installed is cleared, so only the events below fire and no tree is
  // built. The initialized marker is kept because it tells libxml2 which handler set applies, and
  // so whether startElementNs is used.
  std::memset(events, 0, sizeof *events);
  events->initialized = initialized;
  events->internalSubset = RefuseDocumentType;
  events->startElementNs = OnStartElement;
  events->endElementNs = OnEndElement;
  events->characters = OnCharacters;
  // Ignorable white space takes the same path as other text, so EndText decides whether it is
  // kept.
  events->ignorableWhitespace = OnCharacters;
  events->cdataBlock = OnCData;
  events->comment = OnComment;
  events->processingInstruction = OnProcessingInstruction;
  events->serror = RecordError;
}

}  // namespace platform
