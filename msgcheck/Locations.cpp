#include "msgcheck/Locations.h"

#include <cctype>

namespace msgcheck {
namespace {

// The length of the UTF-8 sequence at p, or 0 where none starts there.
std::size_t Utf8SequenceLength(const std::string& bytes, std::size_t p) {
  const auto lead = static_cast<unsigned char>(bytes[p]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (p + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[p + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string DeclaredEncoding(const std::string& bytes) {
  if (bytes.compare(0, 5, "<?xml") != 0) return std::string();
  const std::size_t end = bytes.find("?>");
  const std::size_t at = bytes.find("encoding", 0);
  if (end == std::string::npos || at == std::string::npos || at > end) return std::string();
  std::size_t quote = bytes.find_first_of("\"'", at);
  if (quote == std::string::npos || quote > end) return std::string();
  const std::size_t close = bytes.find(bytes[quote], quote + 1);
  if (close == std::string::npos || close > end) return std::string();
  return bytes.substr(quote + 1, close - quote - 1);
}

bool IsNameEnd(char c) {
  return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

FileLayout ScanLayout(const std::string& bytes) {
  FileLayout layout;
  if (bytes.size() >= 2 &&
      (bytes[0] == '\0' || bytes[1] == '\0' || static_cast<unsigned char>(bytes[0]) >= 0xFE)) {
    return layout;  // UTF-16: its places are not counted here
  }
  layout.scanned = true;
  // A UTF-8 byte-order mark takes no column.
  const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  layout.declaredEncoding = DeclaredEncoding(bytes.substr(start));
  std::vector<std::size_t> open;
  Position here{1, 1};
  std::size_t p = start;
  // Moves past n bytes of one character or of plain ASCII text.
  auto advance = [&](std::size_t n) {
    for (std::size_t i = 0; i < n && p < bytes.size(); ++i, ++p) {
      const auto byte = static_cast<unsigned char>(bytes[p]);
      if (byte == '\n') {
        ++here.line;
        here.column = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++here.column;
      }
    }
  };
  auto skipTo = [&](const char* end) {
    const std::size_t found = bytes.find(end, p);
    const std::size_t stop =
        found == std::string::npos ? bytes.size() : found + std::string(end).size();
    while (p < stop) advance(1);
  };
  while (p < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[p]);
    if (byte >= 0x80) {
      if (!layout.nonAscii) {
        layout.nonAscii = true;
        layout.firstNonAscii = here;
      }
      const std::size_t length = Utf8SequenceLength(bytes, p);
      if (length == 0) layout.validUtf8 = false;
      advance(length == 0 ? 1 : length);
      continue;
    }
    if (byte != '<') {
      advance(1);
      continue;
    }
    if (bytes.compare(p, 4, "<!--") == 0) {
      skipTo("-->");
    } else if (bytes.compare(p, 9, "<![CDATA[") == 0) {
      skipTo("]]>");
    } else if (bytes.compare(p, 2, "<?") == 0) {
      skipTo("?>");
    } else if (bytes.compare(p, 2, "<!") == 0) {
      skipTo(">");
    } else if (bytes.compare(p, 2, "</") == 0) {
      if (!open.empty()) open.pop_back();
      skipTo(">");
    } else {
      StartTag tag;
      tag.position = here;
      tag.depth = static_cast<int>(open.size());
      if (!open.empty()) {
        tag.parent = open.back();
        tag.hasParent = true;
      }
      std::size_t q = p + 1;
      while (q < bytes.size() && !IsNameEnd(bytes[q])) ++q;
      tag.name = bytes.substr(p + 1, q - p - 1);
      // The end of the tag: '>' outside attribute values.
      char quote = 0;
      while (q < bytes.size() && (quote != 0 || bytes[q] != '>')) {
        if (quote == 0 && (bytes[q] == '"' || bytes[q] == '\'')) {
          quote = bytes[q];
        } else if (quote != 0 && bytes[q] == quote) {
          quote = 0;
        }
        ++q;
      }
      const bool empty = q > 0 && q < bytes.size() && bytes[q - 1] == '/';
      layout.tags.push_back(tag);
      if (!empty) open.push_back(layout.tags.size() - 1);
      while (p < q + 1 && p < bytes.size()) advance(1);
    }
  }
  return layout;
}

std::size_t NthTagNamed(const FileLayout& layout, const std::string& name, long n) {
  for (std::size_t i = 0; i < layout.tags.size(); ++i) {
    if (layout.tags[i].name == name && n-- == 0) return i;
  }
  return layout.tags.size();
}

std::size_t NthChildTag(const FileLayout& layout, std::size_t parent, long n) {
  for (std::size_t i = parent + 1; i < layout.tags.size(); ++i) {
    const StartTag& tag = layout.tags[i];
    if (tag.depth <= layout.tags[parent].depth) break;
    if (tag.hasParent && tag.parent == parent && n-- == 0) return i;
  }
  return layout.tags.size();
}

}  // namespace msgcheck
