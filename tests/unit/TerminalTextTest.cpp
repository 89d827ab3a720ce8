// What reaches a terminal or a log from a file: one line, nothing that moves
// the cursor or reorders the text, whatever the bytes.
#include <gtest/gtest.h>

#include "platform/TerminalText.h"

namespace {

using platform::TerminalSafe;

TEST(TerminalSafe, EscapesControlsBidiAndBytesThatAreNoUtf8) {
  struct Case {
    std::string text;
    bool asciiOnly;
    std::string shown;
  };
  const Case cases[] = {
      {"plain C:\\path:3:1", false, "plain C:\\path:3:1"},
      {"a\nb\rc\td\x1B[2J", false, "a\\u{000A}b\\u{000D}c\\u{0009}d\\u{001B}[2J"},
      {"del\x7F nel\xC2\x85 csi\xC2\x9B", false, "del\\u{007F} nel\\u{0085} csi\\u{009B}"},
      {"\xE2\x80\xAE"
       "rlo \xE2\x81\xA6iso\xE2\x81\xA9 \xE2\x80\x8F \xD8\x9C \xE2\x80\xA8",
       false, "\\u{202E}rlo \\u{2066}iso\\u{2069} \\u{200F} \\u{061C} \\u{2028}"},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", false,
       "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80\n", true, "caf\\u{00E9} \\u{1F600}\\u{000A}"},
      // A raw C1 byte, a stray continuation, overlong, surrogate, beyond
      // U+10FFFF, and a sequence cut at the end: each byte on its own.
      {"\x85|\xBF|\xC0\x80|\xED\xA0\x80|\xF4\x90\x80\x80|\xE6\x97", false,
       "\\x85|\\xBF|\\xC0\\x80|\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80|\\xE6\\x97"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalSafe(c.text, c.asciiOnly), c.shown) << c.shown;
  }
}

}  // namespace
