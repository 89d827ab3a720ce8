// What a user and a caller see of a run, shared by the end-to-end tests of
// every build: the built-in texts, the library's trace lines and its codes.
#ifndef TELLAN_TESTS_COMMON_EXPECTEDRUN_H
#define TELLAN_TESTS_COMMON_EXPECTEDRUN_H

#include <sstream>
#include <string>
#include <vector>

namespace expected {

inline const char kTitle[] = "Ordex Vistello (MRV)";
inline const char kNoSupportFile[] =
    "No supported files found. The reasons are listed below.\n\n"
    "The image is too small or too large.\nThe aspect ratio of the image is too large.\n"
    "The image is corrupt or the file format is not supported.\n"
    "The image may have been moved or deleted.\n\nSelect other photos.";
inline const char kIncNoSupportFile[] =
    "Some of the files are not supported. The reasons are listed below.\n\n"
    "The image is too small or too large.\nThe aspect ratio of the image is too large.\n"
    "The image is corrupt or the file format is not supported.\n"
    "The image may have been moved or deleted.\n\nContinue processing using the valid images.";

// ErrVSTCreateLib's built-in text for a code.
inline std::string BuiltInCreateLibText(int code) { return "An error (" + std::to_string(code) + ") has occurred."; }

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
