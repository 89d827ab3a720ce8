// Reads lines of a text file in text mode from raw bytes, identically on
// every OS: CR LF reads as LF, any other CR stays, byte 0x1A ends the file,
// LF ends a line and is removed.
#ifndef TELLAN_FRAMEWORK_TEXTMODEREADER_H
#define TELLAN_FRAMEWORK_TEXTMODEREADER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace platform {
class OpenFile;
}

class TextModeReader {
 public:
  // Bytes are pulled from the file this many at a time. Text mode reads a
  // line in pieces of 128 characters, but the pieces are joined before a
  // caller sees the line, so only whole lines are observable.
  static constexpr std::size_t kReadSize = std::size_t{64} * 1024;
  // Room given to the caller's line at its first read: large enough for the
  // C library's heap (glibc's, and Windows' too) to map the block as pages of
  // its own. Pages never touched cost no memory.
  static constexpr std::size_t kLineRoom = std::size_t{1024} * 1024;

  // The file must outlive the reader.
  explicit TextModeReader(platform::OpenFile& file);
  ~TextModeReader();
  TextModeReader(const TextModeReader&) = delete;
  TextModeReader& operator=(const TextModeReader&) = delete;

  enum class Result { Line, EndOfFile, Error };

  // Reads the next line into line (emptied first). An empty line gives Line
  // with an empty string; only the end of the file gives EndOfFile. On Error
  // *error holds the system's error number.
  Result ReadLine(std::string& line, long* error) {
    return ReadLineInBuffer(line) ? Result::Line : ReadLineAcrossReads(line, error);
  }

  // Most lines lie whole in the buffer with no CR pending. Those this reads,
  // inlined into the caller's loop, and returns true; for any other it
  // returns false and has read nothing.
  bool ReadLineInBuffer(std::string& line) {
    if (m_pos >= m_len || m_pendingCr) return false;
    const char* start = m_buffer.get() + m_pos;
    const void* lf = std::memchr(start, '\n', m_len - m_pos);
    if (lf == nullptr) return false;
    std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
    m_pos += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line.clear();
    line.append(start, length);
    return true;
  }

 private:
  // Every other line: one that goes on in the next read, one after a CR at
  // the end of a read, and the end of the file.
  Result ReadLineAcrossReads(std::string& line, long* error);

  // Refills the buffer; false on a read error. Sets m_atEnd at the end of
  // the file or at a 0x1A, keeping only the bytes before it.
  bool Fill(long* error);

  // A line that has outgrown one read is given room for the rest of the file
  // at once, so that it is not copied from one allocation to the next.
  void MakeRoomForLongLine(std::string& line, std::size_t adding) const;

  platform::OpenFile& m_file;
  const std::int64_t m_fileSize;  // -1 when unknown
  std::uint64_t m_readSoFar = 0;
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_len = 0;
  bool m_atEnd = false;
  // The last byte of the previous read was a CR; whether it stays depends on
  // the first byte of the next one.
  bool m_pendingCr = false;
};

#endif
