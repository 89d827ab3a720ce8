/*
 * Counts the attributes of each start tag in a file's bytes, fed in pieces, and refuses a tag with
 * too many or an encoding whose markup bytes cannot be trusted to stand for themselves. Accept
 * sends the first non-empty piece once through LookAtEncoding, which may refuse at once or set
 * which lead bytes pair with a second byte. From the first two bytes it then decides whether units
 * are single bytes or UTF-16 code units. Single bytes go through Bytes, which jumps with memchr to
 * the next byte that can change state and hands it to Unit. UTF-16 units are assembled in
 * m_pending and handed to Unit one by one. State, run and attribute counts persist across calls,
 * so a tag may be split between pieces.
 */
#include "platform/StartTagScan.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {
namespace {

// The first byte at or after p that is one of the given ones, or end.
const unsigned char* FindAny(const unsigned char* p, const unsigned char* end, unsigned char a,
                             unsigned char b, unsigned char c, unsigned char d) {
  while (p < end && *p != a && *p != b && *p != c && *p != d) ++p;
  return p;
}

// Returns end when the byte is absent, so callers read end as "not in this piece" and keep their
// state for the next one.
const unsigned char* Find(const unsigned char* p, const unsigned char* end, unsigned char byte) {
  const void* found = std::memchr(p, byte, static_cast<std::size_t>(end - p));
  return found != nullptr ? static_cast<const unsigned char*>(found) : end;
}

bool StartsWith(const unsigned char* bytes, std::size_t size, const char* prefix,
                std::size_t length) {
  // The size check comes first so that a short first piece is never read past its end.
  return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

bool IsXmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lowered(std::string text) {
  for (char& c : text) {
    // Only ASCII letters are lowered; bytes above 0x7F stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A text shorter than the prefix compares unequal, so "utf" does not match "utf-8".
bool HasPrefix(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// How markup can be found in an encoding, by its name as declared.
enum class EncodingKind { kRefused, kSingleBytes, kShiftJis, kHighHalfLeads };

// Families with numbered members match by prefix, so both "iso-8859-15" and "windows-1252" are
// single bytes; the others must match exactly. A name matching nothing, including the empty name
// left by an unterminated declaration or quote, is refused.
EncodingKind KindOf(const std::string& declared) {
  const std::string name = Lowered(declared);
  // Every byte below 0x80 is the ASCII character, and no multibyte sequence
  // uses such a byte.
  static const char* const kAsciiBased[] = {
      "utf-8",   "utf8",        "us-ascii", "ascii", "iso-8859-", "iso8859-", "iso_8859-",
      "latin",   "windows-125", "cp125",    "koi8",  "euc-",      "euc_",     "gb2312",
      "tis-620", "windows-874", "cp874",    "cp437", "cp850",     "cp852",    "cp866",
      "ibm437",  "ibm850",      "ibm852",   "ibm866"};
  for (const char* prefix : kAsciiBased) {
    if (HasPrefix(name, prefix)) return EncodingKind::kSingleBytes;
  }
  static const char* const kShiftJis[] = {"shift_jis", "shift-jis",   "sjis",       "ms_kanji",
                                          "cp932",     "windows-31j", "csshiftjis", "x-sjis"};
  for (const char* known : kShiftJis) {
    if (name == known) return EncodingKind::kShiftJis;
  }
  static const char* const kHighHalf[] = {"gbk",  "cp936",      "windows-936", "gb18030",
                                          "big5", "big5-hkscs", "cp950",       "windows-950",
                                          "uhc",  "cp949",      "windows-949", "ks_c_5601-1987"};
  for (const char* known : kHighHalf) {
    if (name == known) return EncodingKind::kHighHalfLeads;
  }
  return EncodingKind::kRefused;
}

// Where an XML declaration must have ended.
constexpr std::size_t kLongestDeclaration = 1024;

}  // namespace

// The file's first bytes: its signature, and the encoding its XML
// declaration names.
void StartTagScanner::LookAtEncoding(const unsigned char* bytes, std::size_t size) {
  // Set before any early return, so later pieces never come here again.
  m_encodingSeen = true;
  // UTF-16 is read as such by the scan (Accept); any name it declares in
  // UTF-16 is the parsers' concern.
  if (StartsWith(bytes, size, "\xFF\xFE\0\0", 4) || StartsWith(bytes, size, "\0\0\xFE\xFF", 4) ||
      StartsWith(bytes, size, "\0\0\0<", 4) || StartsWith(bytes, size, "<\0\0\0", 4) ||
      StartsWith(bytes, size, "\0<\0\0", 4) || StartsWith(bytes, size, "\0\0<\0", 4) ||
      StartsWith(bytes, size, "\x4C\x6F\xA7\x94", 4) || StartsWith(bytes, size, "+/v", 3)) {
    m_refused = true;  // UTF-32, EBCDIC, UTF-7 by their first bytes
    m_why = Refusal::kEncoding;
    m_line = 1;
    m_column = 1;
    return;
  }
  // UTF-16, by byte-order mark or a zero among the first two bytes, is left to the width decision
  // in Accept; m_leads stays kNone.
  if (StartsWith(bytes, size, "\xFF\xFE", 2) || StartsWith(bytes, size, "\xFE\xFF", 2) ||
      (size >= 2 && (bytes[0] == 0 || bytes[1] == 0)))
    return;
  // The UTF-8 mark is skipped so the declaration test starts at its '<'.
  if (StartsWith(bytes, size, "\xEF\xBB\xBF", 3)) {
    bytes += 3;
    size -= 3;
  }
  // "<?xml" must be followed by whitespace, so "<?xml-stylesheet" is no declaration; with none,
  // nothing is set and single bytes are assumed.
  if (!StartsWith(bytes, size, "<?xml", 5) || size < 6 || !IsXmlSpace(bytes[5])) return;
  // A "?>" beyond this window is not seen, and the declaration counts as unterminated.
  const std::size_t window = size < kLongestDeclaration ? size : kLongestDeclaration;
  const std::string declaration(reinterpret_cast<const char*>(bytes), window);
  const std::size_t end = declaration.find("?>");
  // A declaration with no encoding attribute names UTF-8.
  std::string name = "UTF-8";
  std::size_t place = 0;  // where a refused name ends, in the declaration
  if (end == std::string::npos) {
    name.clear();  // no end the scan can see: what it declares is unknown
  } else {
    // Each "encoding" before "?>" is tried until one is followed by '=' and a quote. Because the
    // declaration starts "<?xml " and is at least six bytes long, at is at least 6, so at - 1 is
    // in range. The whitespace test skips a word merely ending in "encoding".
    for (std::size_t at = declaration.find("encoding"); at < end;
         at = declaration.find("encoding", at + 1)) {
      if (!IsXmlSpace(static_cast<unsigned char>(declaration[at - 1]))) continue;
      std::size_t p = at + 8;
      while (p < end && IsXmlSpace(static_cast<unsigned char>(declaration[p]))) ++p;
      if (p >= end || declaration[p] != '=') continue;
      ++p;
      while (p < end && IsXmlSpace(static_cast<unsigned char>(declaration[p]))) ++p;
      if (p >= end || (declaration[p] != '"' && declaration[p] != '\'')) continue;
      // The closing quote must match the opening one; if none comes before "?>", the name is empty
      // (refused) and place stays at the opening quote.
      const std::size_t close = declaration.find(declaration[p], p + 1);
      name = close < end ? declaration.substr(p + 1, close - p - 1) : std::string();
      place = close < end ? close + 1 : p;
      break;
    }
  }
  switch (KindOf(name)) {
    case EncodingKind::kRefused: {
      m_refused = true;
      m_why = Refusal::kEncoding;
      const std::size_t lineStart = declaration.rfind('\n', place == 0 ? 0 : place - 1);
      m_line = 1 + static_cast<long>(std::count(
                       declaration.begin(), declaration.begin() + static_cast<long>(place), '\n'));
      m_column =
          static_cast<long>(place - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
      break;
    }
    case EncodingKind::kSingleBytes:
      break;
    case EncodingKind::kShiftJis:
      m_leads = Leads::kShiftJis;
      break;
    case EncodingKind::kHighHalfLeads:
      m_leads = Leads::kHighHalf;
      break;
  }
}

// Single bytes: the stretches that hold no markup (text, attribute values,
// names) are skipped whole, since a message file is mostly text and this runs
// over every byte of it before the parser does.
void StartTagScanner::Bytes(const unsigned char* p, const unsigned char* end) {
  // In kOpen, kInstruction, kBang, kBangDash, kComment and kCData every byte goes to Unit; in the
  // others Find jumps ahead. A Find that reaches end leaves the state for the next piece.
  while (p < end && !m_refused) {
    switch (m_state) {
      case State::kText:
        p = Find(p, end, '<');
        break;
      case State::kDoubleQuoted:
        p = Find(p, end, '"');
        break;
      case State::kSingleQuoted:
        p = Find(p, end, '\'');
        break;
      case State::kEndTag:
      case State::kDeclaration:
        p = Find(p, end, '>');
        break;
      case State::kStartTag:
        // Outside quotes, '=' is what Unit counts as an attribute.
        p = FindAny(p, end, '"', '\'', '>', '=');
        break;
      default:
        break;
    }
    if (p < end) Unit(*p++);
  }
}

bool StartTagScanner::Accept(const unsigned char* bytes, std::size_t size) {
  // Only the first non-empty piece is examined; the flag makes empty pieces before it wait.
  if (!m_encodingSeen && size > 0) LookAtEncoding(bytes, size);
  for (std::size_t i = 0; i < size && !m_refused; ++i) {
    // Once the width is single bytes, the rest of the piece goes to Bytes in one call and the loop
    // ends.
    if (m_width == Width::kBytes) {
      Bytes(bytes + i, bytes + size);
      break;
    }
    m_pending[m_pendingCount++] = bytes[i];
    if (m_width == Width::kUndecided) {
      // The second byte may arrive only in the next piece; the first waits in m_pending.
      if (m_pendingCount < 2) continue;
      const unsigned first = m_pending[0], second = m_pending[1];
      // A byte-order mark, or '<' beside a zero byte: the text is UTF-16.
      if ((first == 0xFF && second == 0xFE) || (first == '<' && second == 0)) {
        m_width = Width::kUtf16Little;
      } else if ((first == 0xFE && second == 0xFF) || (first == 0 && second == '<')) {
        m_width = Width::kUtf16Big;
      } else {
        // Neither byte is UTF-16 markup, so both held bytes are fed as units before the rest goes
        // to Bytes.
        m_width = Width::kBytes;
        Unit(first);
        Unit(second);
        m_pendingCount = 0;
        continue;
      }
    }
    if (m_pendingCount == 2) {
      // For little-endian '<' then 0, low is 0x3C and high is 0, giving the unit 0x003C.
      const unsigned low = m_width == Width::kUtf16Little ? m_pending[0] : m_pending[1];
      const unsigned high = m_width == Width::kUtf16Little ? m_pending[1] : m_pending[0];
      Unit(high << 8 | low);
      m_pendingCount = 0;
    }
  }
  return !m_refused;
}

// Units are compared with ASCII characters only, so code units above 0x7F never count as markup.
void StartTagScanner::Unit(unsigned unit) {
  switch (m_state) {
    case State::kText:
      if (unit == '<') m_state = State::kOpen;
      break;
    case State::kOpen:
      // The run counts '?', '-' or ']' for the construct just starting and must begin at zero.
      m_run = 0;
      if (unit == '!') {
        m_state = State::kBang;
      } else if (unit == '?') {
        m_state = State::kInstruction;
      } else if (unit == '/') {
        m_state = State::kEndTag;
      } else {
        m_state = State::kStartTag;
        // The count belongs to one start tag and restarts with each.
        m_attributes = 0;
      }
      break;
    case State::kStartTag:
      if (unit == '"') {
        m_state = State::kDoubleQuoted;
      } else if (unit == '\'') {
        m_state = State::kSingleQuoted;
      } else if (unit == '>') {
        m_state = State::kText;
      } else if (unit == '=' && ++m_attributes > kMaxAttributesPerStartTag) {
        m_refused = true;
        m_why = Refusal::kAttributes;
      }
      break;
    case State::kDoubleQuoted:
      if (unit == '"') m_state = State::kStartTag;
      break;
    case State::kSingleQuoted:
      if (unit == '\'') m_state = State::kStartTag;
      break;
    case State::kEndTag:
      if (unit == '>') m_state = State::kText;
      break;
    case State::kInstruction:
      // The run is updated after the test, so only a '?' directly before '>' ends the instruction.
      if (unit == '>' && m_run > 0) m_state = State::kText;
      m_run = unit == '?' ? 1 : 0;
      break;
    case State::kBang:
      if (unit == '-') {
        m_state = State::kBangDash;
      } else if (unit == '[') {
        m_state = State::kCData;
      } else {
        // "<!>" ends at once; any other letter, as in "<!DOCTYPE", starts a declaration.
        m_state = unit == '>' ? State::kText : State::kDeclaration;
      }
      break;
    case State::kBangDash:
      m_state = unit == '-' ? State::kComment : State::kDeclaration;
      break;
    case State::kComment:
      // "-->" needs at least two dashes just before '>'; the run counts consecutive dashes.
      if (unit == '>' && m_run >= 2) m_state = State::kText;
      m_run = unit == '-' ? m_run + 1 : 0;
      break;
    case State::kCData:
      // A second byte is skipped and breaks any run, so a ']' inside a double-byte character never
      // counts toward "]]>".
      if (m_secondByte) {
        m_secondByte = false;
        m_run = 0;
        break;
      }
      // Lead bytes apply only to single-byte reading; Shift_JIS leads are 0x81–0x9F and 0xE0–0xFC,
      // the other code pages 0x81–0xFE.
      if (m_width == Width::kBytes &&
          ((m_leads == Leads::kShiftJis &&
            ((unit >= 0x81 && unit <= 0x9F) || (unit >= 0xE0 && unit <= 0xFC))) ||
           (m_leads == Leads::kHighHalf && unit >= 0x81 && unit <= 0xFE))) {
        m_secondByte = true;
        m_run = 0;
        break;
      }
      if (unit == '>' && m_run >= 2) m_state = State::kText;
      m_run = unit == ']' ? m_run + 1 : 0;
      break;
    case State::kDeclaration:
      // A document type declaration is refused by the parser; until its
      // end, nothing here is a start tag.
      if (unit == '>') m_state = State::kText;
      break;
  }
}

}  // namespace platform
