// Message files read by libxml2's streaming parser into a compact document.
// A message file is trusted to be well-formed
// XML and nothing more: it may not reach the network, other files or the
// entity expansion that a document type declaration would allow.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/MessageFileLimits.h"
#include "platform/StartTagScan.h"
#include "platform/posix/RegularFile.h"
#include "platform/posix/messagefile/LibXmlServices.h"
#include "platform/posix/messagefile/Utf16Text.h"
#include "platform/posix/messagefile/CompactDocument.h"

namespace platform {
namespace {

// No DTD loading, no entity substitution, no XInclude, no relaxed limits:
// libxml2 keeps its default bounds on depth and text size. The structured
// error handler below keeps every message off the terminal.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// One pass over the file's events fills the compact document: elements,
// character data, comments and processing instructions, each where it
// stands; white space that only separates elements is dropped as it ends.
class Builder {
 public:
  Builder() : m_document(std::make_shared<CompactDocument>()), m_open{0} {}

  bool refused = false;  // a document type declaration was met
  bool error = false;    // an error, fatal or not, was reported

  std::shared_ptr<CompactDocument> Take() { return std::move(m_document); }

  void Characters(const xmlChar* text, int length) {
    if (!m_pendingText) {
      m_pendingText = true;
      m_pendingBegin = m_document->TextSize();
    }
    m_document->AppendText(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  }

  void StartElement(const xmlChar* localName, const xmlChar* prefix, int attributeCount,
                    const xmlChar** attributes) {
    EndText();
    const std::uint32_t parent = m_open.back();
    CompactDocument::Node element{CompactDocument::Kind::kElement,
                                  m_document->NodeAt(parent).preserve};
    element.name = NameIndex(prefix, localName);
    element.attributes.begin = m_document->AttributeCount();
    element.attributes.length = static_cast<std::uint32_t>(attributeCount);
    // Five pointers an attribute: local name, prefix, URI, value, its end.
    for (int i = 0; i < attributeCount; ++i) {
      const xmlChar** attribute = attributes + 5 * i;
      const std::string value = AttributeValue(attribute[3], attribute[4]);
      if (IsXmlSpace(attribute[1], attribute[0])) {
        if (value == "preserve") element.preserve = true;
        if (value == "default") element.preserve = false;
      }
      m_document->AppendAttribute(NameIndex(attribute[1], attribute[0]),
                                  m_document->AppendText(value.data(), value.size()));
    }
    m_open.push_back(m_document->AppendChild(parent, element));
  }

  void EndElement() {
    EndText();
    if (m_open.size() > 1) m_open.pop_back();
  }

  // CDATA sections, comments and processing instructions keep their data
  // as it is.
  void Data(CompactDocument::Kind kind, const char* text, std::size_t length) {
    EndText();
    const std::uint32_t parent = m_open.back();
    CompactDocument::Node node{kind, m_document->NodeAt(parent).preserve};
    node.text = m_document->AppendText(text, length);
    m_document->AppendChild(parent, node);
  }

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

  static bool IsXmlSpace(const xmlChar* prefix, const xmlChar* localName) {
    return prefix != nullptr && xmlStrEqual(prefix, BAD_CAST "xml") &&
           xmlStrEqual(localName, BAD_CAST "space");
  }

  // Without entity substitution libxml2 hands an ampersand in an attribute
  // value on as the reference "&#38;" (it never delivers a bare one); every
  // other reference arrives resolved.
  static std::string AttributeValue(const xmlChar* begin, const xmlChar* end) {
    std::string value(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    static const std::string kAmpersand = "&#38;";
    for (std::size_t at = value.find(kAmpersand); at != std::string::npos;
         at = value.find(kAmpersand, at + 1)) {
      value.replace(at, kAmpersand.size(), "&");
    }
    return value;
  }

  // libxml2 keeps its names in a dictionary, so the same name mostly comes
  // as the same pointers; the text decides where it does not.
  std::uint32_t NameIndex(const xmlChar* prefix, const xmlChar* localName) {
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

  // Ends the run of character data that is open: a text node, or nothing
  // where it only separates elements and white space is not preserved.
  void EndText() {
    if (!m_pendingText) return;
    m_pendingText = false;
    const std::uint32_t parent = m_open.back();
    const bool preserve = m_document->NodeAt(parent).preserve;
    CompactDocument::Span span{m_pendingBegin, m_document->TextSize() - m_pendingBegin};
    if (!preserve && AllWhiteSpace(span)) {
      m_document->TruncateText(m_pendingBegin);
      return;
    }
    CompactDocument::Node text{CompactDocument::Kind::kText, preserve};
    text.text = span;
    m_document->AppendChild(parent, text);
  }

  bool AllWhiteSpace(const CompactDocument::Span& span) const {
    for (char c : m_document->TextOf(span)) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
  }

  std::shared_ptr<CompactDocument> m_document;
  std::vector<std::uint32_t> m_open;  // the document and the open elements
  bool m_pendingText = false;
  std::uint32_t m_pendingBegin = 0;
  std::unordered_map<NamePair, std::uint32_t, NamePairHash> m_namesSeen;
};

Builder& BuilderOf(void* context) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  return *static_cast<Builder*>(parser->_private);
}

// No exception may pass through libxml2: a file whose document cannot be
// held is one that could not be read.
template <typename Step>
void Guarded(void* context, Step step) {
  try {
    step(BuilderOf(context));
  } catch (const std::bad_alloc&) {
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
  BuilderOf(context).refused = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*,
                    int, const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  Guarded(context, [&](Builder& builder) {
    builder.StartElement(localName, prefix, attributeCount, attributes);
  });
}

void OnEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Guarded(context, [](Builder& builder) { builder.EndElement(); });
}

void OnCharacters(void* context, const xmlChar* text, int length) {
  Guarded(context, [&](Builder& builder) { builder.Characters(text, length); });
}

void OnCData(void* context, const xmlChar* text, int length) {
  Guarded(context, [&](Builder& builder) {
    builder.Data(CompactDocument::Kind::kCData, reinterpret_cast<const char*>(text),
                 static_cast<std::size_t>(length));
  });
}

const char* TextOrEmpty(const xmlChar* text) {
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void OnComment(void* context, const xmlChar* text) {
  Guarded(context, [&](Builder& builder) {
    builder.Data(CompactDocument::Kind::kComment, TextOrEmpty(text), std::strlen(TextOrEmpty(text)));
  });
}

void OnProcessingInstruction(void* context, const xmlChar*, const xmlChar* data) {
  Guarded(context, [&](Builder& builder) {
    builder.Data(CompactDocument::Kind::kProcessingInstruction, TextOrEmpty(data),
                 std::strlen(TextOrEmpty(data)));
  });
}

void RecordError(void* context, xmlErrorPtr error) {
  if (error != nullptr && error->level >= XML_ERR_ERROR) BuilderOf(context).error = true;
}

void IgnoreGenericError(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

// libxml2 prints what goes wrong outside a parser context (initialising its
// encodings, running out of memory) through global handlers that write to
// standard error. The program reports nothing of the kind, so they are
// silenced for good before libxml2 does anything, for this thread and any
// other.
void SilenceLibXml() {
  xmlThrDefSetGenericErrorFunc(nullptr, IgnoreGenericError);
  xmlThrDefSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
  xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
  xmlSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
}

// libxml2 asks its input for a few kilobytes at a time; a message file of
// several megabytes would cost thousands of reads. The file is read in large
// pieces here and handed out as libxml2 asks.
class ReadAhead {
 public:
  static constexpr std::size_t kPieceSize = 256 * 1024;

  explicit ReadAhead(int fd) : m_fd(fd), m_piece(new char[kPieceSize]) {}

  // xmlInputReadCallback: the count given, -1 on a read error, 0 at the end.
  static int Read(void* context, char* buffer, int length) {
    auto* self = static_cast<ReadAhead*>(context);
    if (length <= 0) return 0;
    if (self->m_pos == self->m_len) {
      ssize_t got = ReadRegularFile(self->m_fd, self->m_piece.get(), kPieceSize);
      if (got < 0) return -1;
      // A file beyond the bound reads as one that cannot be read.
      if (!self->m_scanner.Accept(reinterpret_cast<const unsigned char*>(self->m_piece.get()),
                                  static_cast<std::size_t>(got))) {
        return -1;
      }
      self->m_pos = 0;
      self->m_len = static_cast<std::size_t>(got);
      if (got == 0) return 0;
    }
    const std::size_t count = std::min(self->m_len - self->m_pos, static_cast<std::size_t>(length));
    std::memcpy(buffer, self->m_piece.get() + self->m_pos, count);
    self->m_pos += count;
    return static_cast<int>(count);
  }

  // xmlInputCloseCallback: the descriptor is closed by its owner.
  static int Close(void*) { return 0; }

 private:
  int m_fd;
  StartTagScanner m_scanner;
  std::unique_ptr<char[]> m_piece;
  std::size_t m_pos = 0;
  std::size_t m_len = 0;
};

// The parser's events go to the builder alone: libxml2 makes no tree.
void UseBuilderEvents(xmlSAXHandler* events) {
  const unsigned initialized = events->initialized;
  std::memset(events, 0, sizeof *events);
  events->initialized = initialized;
  events->internalSubset = RefuseDocumentType;
  events->startElementNs = OnStartElement;
  events->endElementNs = OnEndElement;
  events->characters = OnCharacters;
  events->ignorableWhitespace = OnCharacters;
  events->cdataBlock = OnCData;
  events->comment = OnComment;
  events->processingInstruction = OnProcessingInstruction;
  events->serror = RecordError;
}

// The whole file read and well-formed, or nothing.
SharedCompactDocument ParseMessageFile(const char* path) {
  if (path == nullptr) return nullptr;
  // Paths are composed the Windows way from the settings.
  std::string localPath(path);
  std::replace(localPath.begin(), localPath.end(), '\\', '/');
  struct stat info;
  int fd = OpenRegularFile(localPath.c_str(), &info);
  if (fd < 0) return nullptr;
  if (static_cast<std::uint64_t>(info.st_size) > kMaxMessageFileBytes) {
    close(fd);
    return nullptr;
  }

  Builder builder;
  bool complete = false;
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser != nullptr && parser->sax != nullptr) {
    parser->_private = &builder;
    UseBuilderEvents(parser->sax);
    ReadAhead input(fd);
    xmlDocPtr document = xmlCtxtReadIO(parser, ReadAhead::Read, ReadAhead::Close, &input,
                                       localPath.c_str(), nullptr, kParseOptions);
    // Nothing builds a tree, so there is none; should libxml2 ever make one,
    // it is not used.
    if (document != nullptr) xmlFreeDoc(document);
    complete = parser->wellFormed && parser->nsWellFormed && !builder.refused && !builder.error;
  }
  if (parser != nullptr) xmlFreeParserCtxt(parser);
  close(fd);
  if (!complete) return nullptr;
  return builder.Take();
}

class LibXmlDocument : public XmlDocument {
 public:
  // libxml2 loads synchronously whatever is asked.
  void SetAsync(bool) override {}

  bool Load(const char* path) override {
    m_document = ParseMessageFile(path);
    return m_document != nullptr;
  }

  std::unique_ptr<XmlNodeList> GetElementsByTagName(const std::u16string& name) override {
    std::vector<std::uint32_t> elements;
    if (m_document) elements = m_document->ElementsNamed(Utf8FromWide(name));
    return std::make_unique<CompactNodeList>(m_document, std::move(elements));
  }

 private:
  SharedCompactDocument m_document;  // null before the first load and after a failed one
};

}  // namespace

std::unique_ptr<XmlDocument> LibXmlParser::CreateDocument() {
  SilenceLibXml();
  xmlInitParser();
  return std::make_unique<LibXmlDocument>();
}

}  // namespace platform
