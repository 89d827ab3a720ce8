#include "platform/StartTagScan.h"

#include <cstring>

namespace platform {
namespace {

// The first byte at or after p that is one of the given ones, or end.
const unsigned char* FindAny(const unsigned char* p, const unsigned char* end, unsigned char a,
                             unsigned char b, unsigned char c, unsigned char d) {
  while (p < end && *p != a && *p != b && *p != c && *p != d) ++p;
  return p;
}

const unsigned char* Find(const unsigned char* p, const unsigned char* end, unsigned char byte) {
  const void* found = std::memchr(p, byte, static_cast<std::size_t>(end - p));
  return found != nullptr ? static_cast<const unsigned char*>(found) : end;
}

}  // namespace

// Single bytes: the stretches that hold no markup (text, attribute values,
// names) are skipped whole, since a message file is mostly text and this runs
// over every byte of it before the parser does.
void StartTagScanner::Bytes(const unsigned char* p, const unsigned char* end) {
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
        p = FindAny(p, end, '"', '\'', '>', '=');
        break;
      default:
        break;
    }
    if (p < end) Unit(*p++);
  }
}

bool StartTagScanner::Accept(const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && !m_refused; ++i) {
    if (m_width == Width::kBytes) {
      Bytes(bytes + i, bytes + size);
      break;
    }
    m_pending[m_pendingCount++] = bytes[i];
    if (m_width == Width::kUndecided) {
      if (m_pendingCount < 2) continue;
      const unsigned first = m_pending[0], second = m_pending[1];
      // A byte-order mark, or '<' beside a zero byte: the text is UTF-16.
      if ((first == 0xFF && second == 0xFE) || (first == '<' && second == 0)) {
        m_width = Width::kUtf16Little;
      } else if ((first == 0xFE && second == 0xFF) || (first == 0 && second == '<')) {
        m_width = Width::kUtf16Big;
      } else {
        m_width = Width::kBytes;
        Unit(first);
        Unit(second);
        m_pendingCount = 0;
        continue;
      }
    }
    if (m_pendingCount == 2) {
      const unsigned low = m_width == Width::kUtf16Little ? m_pending[0] : m_pending[1];
      const unsigned high = m_width == Width::kUtf16Little ? m_pending[1] : m_pending[0];
      Unit(high << 8 | low);
      m_pendingCount = 0;
    }
  }
  return !m_refused;
}

void StartTagScanner::Unit(unsigned unit) {
  switch (m_state) {
    case State::kText:
      if (unit == '<') m_state = State::kOpen;
      break;
    case State::kOpen:
      m_run = 0;
      if (unit == '!') {
        m_state = State::kBang;
      } else if (unit == '?') {
        m_state = State::kInstruction;
      } else if (unit == '/') {
        m_state = State::kEndTag;
      } else {
        m_state = State::kStartTag;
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
      if (unit == '>' && m_run > 0) m_state = State::kText;
      m_run = unit == '?' ? 1 : 0;
      break;
    case State::kBang:
      if (unit == '-') {
        m_state = State::kBangDash;
      } else if (unit == '[') {
        m_state = State::kCData;
      } else {
        m_state = unit == '>' ? State::kText : State::kDeclaration;
      }
      break;
    case State::kBangDash:
      m_state = unit == '-' ? State::kComment : State::kDeclaration;
      break;
    case State::kComment:
      if (unit == '>' && m_run >= 2) m_state = State::kText;
      m_run = unit == '-' ? m_run + 1 : 0;
      break;
    case State::kCData:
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
