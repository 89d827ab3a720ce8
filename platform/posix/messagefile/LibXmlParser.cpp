// Message files parsed by libxml2. A message file is trusted to be well-formed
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

#include "platform/MessageFileLimits.h"
#include "platform/StartTagScan.h"
#include "platform/posix/RegularFile.h"
#include "platform/posix/messagefile/LibXmlServices.h"
#include "platform/posix/messagefile/Utf16Text.h"
#include "platform/posix/messagefile/XmlTree.h"

namespace platform {
namespace {

// No DTD loading, no entity substitution, no XInclude, no relaxed limits:
// libxml2 keeps its default bounds on depth and text size. The structured
// error handler below keeps every message off the terminal.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct ParseOutcome {
  bool refused = false;  // a document type declaration was met
  bool error = false;    // an error, fatal or not, was reported
  startElementNsSAX2Func makeElement = nullptr;  // libxml2's own tree builder
  ElementIndex elements;
};

ParseOutcome& OutcomeOf(void* context) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  return *static_cast<ParseOutcome*>(parser->_private);
}

// Any document type declaration ends the parse before its internal subset is
// read. That is where entities are declared, so neither a billion-laughs file
// nor one that repeats a large entity, nor an external entity or DTD, gets any
// further; the predefined entities and character references need no DTD.
// MSXML 6 prohibits DTDs by default in the same way.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  OutcomeOf(context).refused = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// Builds the element as libxml2 does and notes it while it is at hand.
void MakeAndIndexElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                         const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                         int attributeCount, int defaultedCount, const xmlChar** attributes) {
  ParseOutcome& outcome = OutcomeOf(context);
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  // The new element becomes the parser's current node; if none was made,
  // the current node stays the parent.
  const xmlNodePtr parent = parser->node;
  outcome.makeElement(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                      defaultedCount, attributes);
  xmlNodePtr element = parser->node;
  if (element == nullptr || element == parent || element->type != XML_ELEMENT_NODE) return;
  try {
    outcome.elements.push_back(
        {element, element->ns != nullptr ? element->ns->prefix : nullptr, element->name});
  } catch (const std::bad_alloc&) {
    // No exception may pass through libxml2; a file that cannot be indexed
    // is one that could not be read.
    outcome.error = true;
    xmlStopParser(parser);
  }
}

void RecordError(void* context, xmlErrorPtr error) {
  if (error != nullptr && error->level >= XML_ERR_ERROR) OutcomeOf(context).error = true;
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

struct ParsedFile {
  XmlTree tree;  // null when the file could not be read whole
  ElementIndex elements;
};

// The whole file parsed and well-formed, or nothing.
ParsedFile ParseMessageFile(const char* path) {
  if (path == nullptr) return {};
  // Paths are composed the Windows way from the settings.
  std::string localPath(path);
  std::replace(localPath.begin(), localPath.end(), '\\', '/');
  struct stat info;
  int fd = OpenRegularFile(localPath.c_str(), &info);
  if (fd < 0) return {};
  if (static_cast<std::uint64_t>(info.st_size) > kMaxMessageFileBytes) {
    close(fd);
    return {};
  }

  ParseOutcome outcome;
  xmlDocPtr document = nullptr;
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser != nullptr) {
    parser->_private = &outcome;
    parser->sax->internalSubset = RefuseDocumentType;
    parser->sax->serror = RecordError;
    outcome.makeElement = parser->sax->startElementNs;
    if (outcome.makeElement != nullptr) parser->sax->startElementNs = MakeAndIndexElement;
    ReadAhead input(fd);
    document = xmlCtxtReadIO(parser, ReadAhead::Read, ReadAhead::Close, &input, localPath.c_str(),
                             nullptr, kParseOptions);
    bool complete = document != nullptr && parser->wellFormed && parser->nsWellFormed &&
                    !outcome.refused && !outcome.error && document->intSubset == nullptr &&
                    document->extSubset == nullptr;
    if (!complete && document != nullptr) {
      xmlFreeDoc(document);
      document = nullptr;
    }
    xmlFreeParserCtxt(parser);
  }
  close(fd);
  if (document == nullptr) return {};
  return {XmlTree(document, xmlFreeDoc), std::move(outcome.elements)};
}

class LibXmlDocument : public XmlDocument {
 public:
  // libxml2 loads synchronously whatever is asked.
  void SetAsync(bool) override {}

  bool Load(const char* path) override {
    m_file = ParseMessageFile(path);
    return m_file.tree != nullptr;
  }

  std::unique_ptr<XmlNodeList> GetElementsByTagName(const std::u16string& name) override {
    return std::make_unique<LibXmlNodeList>(m_file.tree,
                                            ElementsNamed(m_file.elements, Utf8FromWide(name)));
  }

 private:
  ParsedFile m_file;  // empty before the first load and after a failed one
};

}  // namespace

std::unique_ptr<XmlDocument> LibXmlParser::CreateDocument() {
  SilenceLibXml();
  xmlInitParser();
  return std::make_unique<LibXmlDocument>();
}

}  // namespace platform
