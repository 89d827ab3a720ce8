// A bound on the attributes of one start tag, checked on the bytes of a
// message file before the parser is given them. A parser may check each
// attribute of a tag against all the others (libxml2 does), so one tag with
// a hundred thousand attributes keeps it busy for minutes; a message file
// needs two attributes on any element, and a file beyond the bound is one
// that cannot be read.
#ifndef TELLAN_PLATFORM_STARTTAGSCAN_H
#define TELLAN_PLATFORM_STARTTAGSCAN_H

#include <cstddef>

namespace platform {

// Attributes (namespace declarations included) allowed on one start tag.
constexpr unsigned kMaxAttributesPerStartTag = 32;

// Reads a file's bytes piece by piece, in order. Markup is looked for in
// UTF-16 code units where the file starts with a UTF-16 byte-order mark or an
// XML declaration in UTF-16 (either byte order), else in single bytes, which
// covers UTF-8 and every ASCII-based code page. Attribute values, comments,
// processing instructions, CDATA sections and end tags count for nothing.
class StartTagScanner {
 public:
  // False once a start tag has held more than kMaxAttributesPerStartTag
  // attributes (and for every piece after it).
  bool Accept(const unsigned char* bytes, std::size_t size);

 private:
  enum class State {
    kText,
    kOpen,
    kStartTag,
    kDoubleQuoted,
    kSingleQuoted,
    kEndTag,
    kInstruction,
    kBang,
    kBangDash,
    kComment,
    kCData,
    kDeclaration
  };
  void Unit(unsigned unit);
  void Bytes(const unsigned char* p, const unsigned char* end);

  State m_state = State::kText;
  unsigned m_attributes = 0;
  unsigned m_run = 0;  // '-' before a possible comment end, ']' before a CDATA end, '?' before "?>"
  bool m_refused = false;
  // How the units are read: decided from the first two bytes.
  enum class Width { kUndecided, kBytes, kUtf16Little, kUtf16Big } m_width = Width::kUndecided;
  unsigned char m_pending[2] = {0, 0};
  std::size_t m_pendingCount = 0;
};

}  // namespace platform

#endif
