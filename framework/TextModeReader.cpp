#include "framework/TextModeReader.h"

#include <cstring>

#include "platform/Services.h"

namespace {
constexpr char kCtrlZ = 0x1A;
}

TextModeReader::TextModeReader(platform::OpenFile& file)
    : m_file(file), m_fileSize(file.SizeHint()), m_buffer(new char[kReadSize]) {}

TextModeReader::~TextModeReader() = default;

bool TextModeReader::Fill(long* error) {
  m_pos = 0;
  m_len = 0;
  const std::ptrdiff_t got = m_file.Read(m_buffer.get(), kReadSize, error);
  if (got < 0) return false;
  if (got == 0) {
    m_atEnd = true;
    return true;
  }
  m_len = static_cast<std::size_t>(got);
  m_readSoFar += m_len;
  // Neither the end-of-file byte nor anything after it is read, so the file
  // is not read any further either.
  if (const void* ctrlZ = std::memchr(m_buffer.get(), kCtrlZ, m_len)) {
    m_len = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - m_buffer.get());
    m_atEnd = true;
  }
  return true;
}

void TextModeReader::MakeRoomForLongLine(std::string& line, std::size_t adding) const {
  const std::size_t held = line.size() + adding;
  if (held <= kReadSize || m_fileSize < 0) return;
  // The rest of the line can be no longer than what is left of the file (and
  // the pending CR). A file that grew since it was opened only means that
  // the string grows as usual.
  const std::uint64_t size = static_cast<std::uint64_t>(m_fileSize);
  const std::uint64_t left = size > m_readSoFar ? size - m_readSoFar : 0;
  if (left > line.max_size() - held - 1) return;
  const std::size_t wanted = held + static_cast<std::size_t>(left) + 1;
  // Never asked for less than it has: that may shrink it, which is a copy.
  if (wanted > line.capacity()) line.reserve(wanted);
}

TextModeReader::Result TextModeReader::ReadLineAcrossReads(std::string& line, long* error) {
  line.clear();
  // Lines are copied into a buffer that starts at the beginning of a page, as
  // a block this large does: in a small heap block that straddles a page
  // boundary, the copy of every line is a split store, which made reading a
  // list of short lines half again as slow.
  if (line.capacity() < kLineRoom) line.reserve(kLineRoom);
  for (;;) {
    if (m_pos == m_len) {
      if (m_atEnd) {
        // Nothing more is read into the buffer, so it goes back to the heap
        // now rather than when the file is closed: a run may show a box
        // first, and freeing a block this large after the thousands of small
        // ones of a message file makes the C library's heap merge them all.
        m_buffer.reset();
        if (m_pendingCr) {
          m_pendingCr = false;
          line.push_back('\r');
        }
        return line.empty() ? Result::EndOfFile : Result::Line;
      }
      if (!Fill(error)) return Result::Error;
      continue;
    }
    const char* start = m_buffer.get() + m_pos;
    const std::size_t available = m_len - m_pos;
    if (m_pendingCr) {
      m_pendingCr = false;
      if (*start == '\n') {
        ++m_pos;
        return Result::Line;
      }
      line.push_back('\r');
    }
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(lf - start);
      m_pos += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
      line.append(start, length);
      return Result::Line;
    }
    // No LF in the buffer: the line goes on in the next read. A CR at the
    // end may be the first half of a CR LF.
    std::size_t length = available;
    if (start[length - 1] == '\r') {
      m_pendingCr = true;
      --length;
    }
    MakeRoomForLongLine(line, length);
    line.append(start, length);
    m_pos = m_len;
  }
}
