// The events of libxml2's streaming parser turned into a compact document
// as they come.
#ifndef TELLAN_PLATFORM_POSIX_MESSAGEFILE_COMPACTDOCUMENTBUILDER_H
#define TELLAN_PLATFORM_POSIX_MESSAGEFILE_COMPACTDOCUMENTBUILDER_H

#include "platform/Private.h"

#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/posix/messagefile/CompactDocument.h"

namespace platform {

// One pass over the file's events fills the compact document: elements,
// character data, comments and processing instructions, each where it
// stands; white space that only separates elements is dropped as it ends.
class CompactDocumentBuilder {
 public:
  CompactDocumentBuilder() : m_document(std::make_shared<CompactDocument>()), m_open{0} {}

  bool refused = false;  // a document type declaration was met
  bool error = false;    // an error, fatal or not, was reported
  // The first error reported, as libxml2 gave it: why the file was not read.
  struct FirstError {
    int domain = 0;
    int code = 0;
    long line = 0;
    long column = 0;
    std::string message;
  } firstError;

  std::shared_ptr<CompactDocument> Take() { return std::move(m_document); }

  void Characters(const xmlChar* text, int length);

  void StartElement(const xmlChar* localName, const xmlChar* prefix, int attributeCount,
                    const xmlChar** attributes);

  void EndElement();

  // CDATA sections, comments and processing instructions keep their data
  // as it is.
  void Data(CompactDocument::Kind kind, const char* text, std::size_t length);

 private:
  struct NamePair {
    const xmlChar* prefix;
    const xmlChar* localName;
    bool operator==(const NamePair& other) const {
      return prefix == other.prefix && localName == other.localName;
    }
  };
  struct NamePairHash {
    std::size_t operator()(const NamePair& pair) const {
      return std::hash<const void*>()(pair.prefix) * 31u ^ std::hash<const void*>()(pair.localName);
    }
  };

  static bool IsXmlSpace(const xmlChar* prefix, const xmlChar* localName);

  // Without entity substitution libxml2 hands an ampersand in an attribute
  // value on as the reference "&#38;" (it never delivers a bare one); every
  // other reference arrives resolved.
  static std::string AttributeValue(const xmlChar* begin, const xmlChar* end);

  // libxml2 keeps its names in a dictionary, so the same name mostly comes
  // as the same pointers; the text decides where it does not.
  std::uint32_t NameIndex(const xmlChar* prefix, const xmlChar* localName);

  // Ends the run of character data that is open: a text node, or nothing
  // where it only separates elements and white space is not preserved.
  void EndText();

  bool AllWhiteSpace(const CompactDocument::Span& span) const;

  std::shared_ptr<CompactDocument> m_document;
  std::vector<std::uint32_t> m_open;  // the document and the open elements
  bool m_pendingText = false;
  std::uint32_t m_pendingBegin = 0;
  std::unordered_map<NamePair, std::uint32_t, NamePairHash> m_namesSeen;
};

// Points the parser's events at the builder alone, so that libxml2 makes no
// tree of its own; the builder must outlive the parse.
void UseBuilderEvents(xmlParserCtxtPtr parser, CompactDocumentBuilder* builder);

}  // namespace platform

#endif
