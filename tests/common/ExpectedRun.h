// What a user and a caller see of a run, shared by the end-to-end tests of
// every build: the built-in texts (from tests/data/built-in-messages.json),
// the library's trace lines and its codes.
#ifndef TELLAN_TESTS_COMMON_EXPECTEDRUN_H
#define TELLAN_TESTS_COMMON_EXPECTEDRUN_H

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/BuiltInMessagesFixture.h"

namespace expected {

// The built-in text of a key of the built-in message table, as
// tests/data/built-in-messages.json gives it; null for any other key.
constexpr const char* BuiltInText(std::string_view key) {
  for (const fixture::BuiltInMessageRow& row : fixture::kBuiltInMessages) {
    if (key == row.key) return row.text;
  }
  return nullptr;
}

inline constexpr const char* kTitle = BuiltInText("MsgBoxTitle");
inline constexpr const char* kOk = BuiltInText("MsgBoxOK");
inline constexpr const char* kNoSupportFile = BuiltInText("ErrVSTNoSupportFile");
inline constexpr const char* kIncNoSupportFile = BuiltInText("ErrVSTIncNoSupportFile");
inline constexpr const char* kCreateLib = BuiltInText("ErrVSTCreateLib");
static_assert(kTitle != nullptr && kOk != nullptr && kNoSupportFile != nullptr &&
                  kIncNoSupportFile != nullptr && kCreateLib != nullptr,
              "the fixture holds every key of the built-in message table");

// ErrVSTCreateLib's built-in text for a code: the code in place of its "%s".
inline std::string BuiltInCreateLibText(int code) {
  std::string text = kCreateLib;
  std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, std::to_string(code));
}

inline const std::string kCreated = "VSLibCreate(0, 0, 0, 0) = 0";
inline const std::string kModeSet = "VSLibSetMode(2) = 0";

// The stand-in library's refusal codes.
constexpr int kMissingFileCode = 1;
constexpr int kNotAnImageCode = 2;

// The library's trace, one call a line.
inline std::vector<std::string> TraceLinesOf(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A path's bytes as the library's trace writes them: a C string literal with
// backslash and quote escaped and every byte outside 0x20..0x7E as \xHH.
inline std::string TracedPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (char c : path) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '\\' || byte == '"') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0x0F];
    } else {
      text += c;
    }
  }
  return text + "\"";
}

inline std::string Added(const std::string& path, int result) {
  return "VSLibAddFile(" + TracedPath(path) + ", 1) = " + std::to_string(result);
}

}  // namespace expected

#endif
