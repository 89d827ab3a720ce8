// The code written into a text: only the first string conversion takes it.
#include <gtest/gtest.h>

#include <string>

#include "messages/CodeFormat.h"

namespace {

struct FormatCase {
  std::string text;
  std::string expected;
};

TEST(FormatWithOneString, OnlyTheFirstStringConversionReadsTheCode) {
  const FormatCase cases[] = {
      {"An error (%s) has occurred.", "An error (-5) has occurred."},
      {"no code, 100%% sure", "no code, 100% sure"},
      {"%s and %s", "-5 and %s"},
      {"%d %x %n %p %s", "%d %x %n %p -5"},
      {"%5s|%-4s|", "   -5|%-4s|"},
      {"%.1s", "-"},
      {"%*s %s", "%*s -5"},
      {"%999s|", std::string(997, ' ') + "-5|"},
      {"%2147483647s %s", "%2147483647s -5"},
      {"%.2147483647s", "%.2147483647s"},
      {"trailing %", "trailing %"},
      {"%", "%"},
      {"%%s", "%s"},
      {"", ""},
      // A NUL is an ordinary byte of the text, never a flag.
      {std::string("%\0s %s", 6), std::string("%\0s -5", 6)},
      {std::string("%-\0s", 4), std::string("%-\0s", 4)},
      {std::string("50%\0", 4), std::string("50%\0", 4)},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FormatWithOneString(c.text, "-5"), c.expected) << c.text;
}

// What the checker of message files is told of a format's use.
TEST(FormatWithOneString, TellsWhichConversionTookTheCodeAndWhichPercentsStayed) {
  struct UseCase {
    std::string text;
    std::string conversion;
    std::size_t percentsAsWritten;
  };
  const UseCase cases[] = {
      {"An error (%s) has occurred.", "%s", 0},
      {"no code", "", 0},
      {"100%% sure", "", 0},
      {"%s and %s", "%s", 1},
      {"%d: %5s", "%5s", 1},
      {"trailing %", "", 1},
      {"%.0s", "%.0s", 0},
  };
  for (const UseCase& c : cases) {
    CodeFormatUse use;
    FormatWithOneString(c.text, "-5", &use);
    EXPECT_EQ(use.conversion, c.conversion) << c.text;
    EXPECT_EQ(use.percentsAsWritten, c.percentsAsWritten) << c.text;
  }
}

}  // namespace
