// Message files read by libxml2's streaming parser into a compact document.
// A message file is trusted to be well-formed XML and nothing more: it may
// not reach the network, other files or the entity expansion that a document
// type declaration would allow.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/MessageFileLimits.h"
#include "platform/StartTagScan.h"
#include "platform/posix/files/RegularFile.h"
#include "platform/posix/messagefile/CompactDocumentBuilder.h"
#include "platform/posix/messagefile/LibXmlServices.h"
#include "platform/posix/messagefile/Utf16Text.h"

namespace platform {
namespace {

// No DTD loading, no entity substitution, no XInclude, no relaxed limits:
// libxml2 keeps its default bounds on depth and text size. The structured
// error handler below keeps every message off the terminal.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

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
  static constexpr std::size_t kPieceSize = std::size_t{256} * 1024;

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
        self->m_refused = true;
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

  // Whether the scan refused the file, and why.
  bool Refused() const { return m_refused; }
  StartTagScanner::Refusal Why() const { return m_scanner.Why(); }
  const StartTagScanner& Scanner() const { return m_scanner; }

 private:
  int m_fd;
  StartTagScanner m_scanner;
  std::unique_ptr<char[]> m_piece;
  std::size_t m_pos = 0;
  std::size_t m_len = 0;
  bool m_refused = false;
};

// Why a path gave no regular file to read.
XmlLoadError::Reason WhyNotOpened(const char* path) {
  struct stat named;
  if (stat(path, &named) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? XmlLoadError::Reason::kMissing
                                               : XmlLoadError::Reason::kUnknown;
  }
  return S_ISREG(named.st_mode) ? XmlLoadError::Reason::kUnknown : XmlLoadError::Reason::kNotAFile;
}

bool IsEncodingError(const CompactDocumentBuilder::FirstError& error) {
  // Bytes that are not in the file's encoding share their code with a bad
  // character reference; only the words tell them apart.
  static const char kNotInEncoding[] = "Input is not proper";
  return error.domain == XML_FROM_I18N || error.code == XML_ERR_UNKNOWN_ENCODING ||
         error.code == XML_ERR_UNSUPPORTED_ENCODING || error.code == XML_ERR_INVALID_ENCODING ||
         (error.code == XML_ERR_INVALID_CHAR && error.message.rfind(kNotInEncoding, 0) == 0);
}

XmlLoadError Failure(XmlLoadError::Reason reason) {
  XmlLoadError error;
  error.reason = reason;
  return error;
}

// Why a parse that was not complete failed, first cause first.
XmlLoadError ParseFailure(const CompactDocumentBuilder& builder, const ReadAhead& input) {
  if (input.Refused()) {
    if (input.Why() != StartTagScanner::Refusal::kEncoding)
      return Failure(XmlLoadError::Reason::kTooManyAttributes);
    XmlLoadError error = Failure(XmlLoadError::Reason::kEncoding);
    error.line = input.Scanner().Line();
    error.column = input.Scanner().Column();
    return error;
  }
  if (builder.refused) return Failure(XmlLoadError::Reason::kDocumentType);
  XmlLoadError error =
      Failure(IsEncodingError(builder.firstError) ? XmlLoadError::Reason::kEncoding
                                                  : XmlLoadError::Reason::kNotWellFormed);
  error.line = builder.firstError.line;
  error.column = builder.firstError.column;
  std::string message = builder.firstError.message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::replace(message.begin(), message.end(), '\n', ' ');
  error.detail = WideFromUtf8(message.data(), message.size());
  return error;
}

// The whole file read and well-formed, or nothing and why in *why.
SharedCompactDocument ParseMessageFile(const char* path, XmlLoadError* why) {
  *why = Failure(XmlLoadError::Reason::kMissing);
  if (path == nullptr) return nullptr;
  // Paths are composed the Windows way from the settings.
  std::string localPath(path);
  std::replace(localPath.begin(), localPath.end(), '\\', '/');
  struct stat info;
  int fd = OpenRegularFile(localPath.c_str(), &info);
  if (fd < 0) {
    *why = Failure(WhyNotOpened(localPath.c_str()));
    return nullptr;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxMessageFileBytes) {
    close(fd);
    *why = Failure(XmlLoadError::Reason::kTooLarge);
    return nullptr;
  }

  CompactDocumentBuilder builder;
  bool complete = false;
  *why = Failure(XmlLoadError::Reason::kUnknown);
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser != nullptr && parser->sax != nullptr) {
    UseBuilderEvents(parser, &builder);
    ReadAhead input(fd);
    xmlDocPtr document = xmlCtxtReadIO(parser, ReadAhead::Read, ReadAhead::Close, &input,
                                       localPath.c_str(), nullptr, kParseOptions);
    // Nothing builds a tree, so there is none; should libxml2 ever make one,
    // it is not used.
    if (document != nullptr) xmlFreeDoc(document);
    complete = parser->wellFormed && parser->nsWellFormed && !builder.refused && !builder.error;
    if (!complete) *why = ParseFailure(builder, input);
  }
  if (parser != nullptr) xmlFreeParserCtxt(parser);
  close(fd);
  if (!complete) return nullptr;
  *why = Failure(XmlLoadError::Reason::kNone);
  return builder.Take();
}

class LibXmlDocument : public XmlDocument {
 public:
  // libxml2 loads synchronously whatever is asked.
  void SetAsync(bool) override {}

  bool Load(const char* path) override {
    m_document = ParseMessageFile(path, &m_lastError);
    return m_document != nullptr;
  }

  XmlLoadError LastError() const override { return m_lastError; }

  std::unique_ptr<XmlNodeList> GetElementsByTagName(const std::u16string& name) override {
    std::vector<std::uint32_t> elements;
    if (m_document) elements = m_document->ElementsNamed(Utf8FromWide(name));
    return std::make_unique<CompactNodeList>(m_document, std::move(elements));
  }

 private:
  SharedCompactDocument m_document;  // null before the first load and after a failed one
  XmlLoadError m_lastError;
};

}  // namespace

std::unique_ptr<XmlDocument> LibXmlParser::CreateDocument() {
  SilenceLibXml();
  xmlInitParser();
  return std::make_unique<LibXmlDocument>();
}

}  // namespace platform
