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
//
// A count of single bytes holds only for encodings in which the bytes of
// markup always stand for themselves. So the first piece is looked at first:
// a file that declares, or starts as, an encoding that is not such (UTF-7,
// EBCDIC, UTF-32, or any name not known to be one) is refused before any
// parser sees it; the parser would find markup the count cannot. In the
// double-byte code pages (Shift_JIS, GBK, GB18030, Big5, UHC) a second byte
// may be ']', so a CDATA section is read character by character.
class StartTagScanner {
 public:
  enum class Refusal { kNone, kAttributes, kEncoding };

  // False once a start tag has held more than kMaxAttributesPerStartTag
  // attributes, or the file's encoding was refused (and for every piece
  // after it). The first piece must hold the file's first bytes, up to the
  // end of its XML declaration if it has one.
  bool Accept(const unsigned char* bytes, std::size_t size);
  // Why Accept refused.
  Refusal Why() const { return m_why; }
  // Where an encoding was refused, 1-based: just past the name in the XML
  // declaration, or the file's start for its first bytes.
  long Line() const { return m_line; }
  long Column() const { return m_column; }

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
  void LookAtEncoding(const unsigned char* bytes, std::size_t size);

  State m_state = State::kText;
  unsigned m_attributes = 0;
  unsigned m_run = 0;  // '-' before a possible comment end, ']' before a CDATA end, '?' before "?>"
  bool m_refused = false;
  Refusal m_why = Refusal::kNone;
  long m_line = 0;
  long m_column = 0;
  bool m_encodingSeen = false;
  // Double-byte code pages: which first bytes take a second one with them.
  enum class Leads { kNone, kShiftJis, kHighHalf } m_leads = Leads::kNone;
  bool m_secondByte = false;  // the next byte of a CDATA section is a second byte
  // How the units are read: decided from the first two bytes.
  enum class Width { kUndecided, kBytes, kUtf16Little, kUtf16Big } m_width = Width::kUndecided;
  unsigned char m_pending[2] = {0, 0};
  std::size_t m_pendingCount = 0;
};

}  // namespace platform

#endif
