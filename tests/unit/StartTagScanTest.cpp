// The bound on attributes per start tag, judged on a message file's bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/StartTagScan.h"

namespace {

// Builds count attributes a0, a1 and so on, each followed by its value in double quotes. For
// example, Attributes(2) yields the two attributes a0 and a1, each holding "v".
std::string Attributes(unsigned count, const std::string& value = "v") {
  std::string text;
  for (unsigned i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + value + "\"";
  return text;
}

// Prefixes the byte-order mark for the chosen order and widens each character to two bytes with a
// zero high byte. This is right only for ASCII input.
std::string Utf16(const std::string& ascii, bool little) {
  std::string wide = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    wide += little ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return wide;
}

bool AcceptWhole(const std::string& bytes) {
  platform::StartTagScanner scanner;
  return scanner.Accept(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Feeds one byte per call and keeps the last verdict, so the scanner must carry its state across
// calls and reach the same answer as on the whole input. Empty input never calls Accept and counts
// as accepted.
bool AcceptByteByByte(const std::string& bytes) {
  platform::StartTagScanner scanner;
  bool accepted = true;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    accepted = scanner.Accept(&byte, 1);
  }
  return accepted;
}

TEST(StartTagScan, AttributesBeyondTheBoundInOneStartTagAreRefused) {
  const unsigned bound = platform::kMaxAttributesPerStartTag;
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  };
  // The '=' rows show that attributes are not counted by '=' signs. The comment, CDATA and
  // instruction rows hold more than the bound without refusal, because only real start tags are
  // counted.
  const Case cases[] = {
      {"the bound on one element", "<r" + Attributes(bound) + "/>", true},
      {"one past it", "<r" + Attributes(bound + 1) + "/>", false},
      {"one past it, in single quotes", "<r" + Attributes(bound) + " b='x'>", false},
      {"the bound on each of many elements",
       "<r" + Attributes(bound) + "><c" + Attributes(bound) + "/></r>", true},
      {"'=' in attribute values",
       "<r a=\"" + std::string(100, '=') + "\" b='" + std::string(100, '=') + "'/>", true},
      {"'=' in text", "<r>" + std::string(100, '=') + "</r>", true},
      {"'=' in a comment", "<r><!-- <x" + Attributes(bound + 5) + "> --></r>", true},
      {"'=' in a CDATA section", "<r><![CDATA[<x" + Attributes(bound + 5) + ">]]></r>", true},
      {"'=' in a processing instruction", "<r><?pi" + Attributes(bound + 5) + "?></r>", true},
      {"after the XML declaration", declaration + "<r" + Attributes(bound + 1) + "/>", false},
      {"a '>' inside a value does not end the tag", "<r a=\">\"" + Attributes(bound) + "/>", false},
      {"the tag after a comment", "<!-- c --><r" + Attributes(bound + 1) + "/>", false},
      {"UTF-16LE", Utf16(declaration + "<r" + Attributes(bound + 1) + "/>", true), false},
      {"UTF-16LE within the bound", Utf16(declaration + "<r" + Attributes(bound) + "/>", true),
       true},
      {"UTF-16BE", Utf16(declaration + "<r" + Attributes(bound + 1) + "/>", false), false},
      {"empty", "", true},
  };
  // Every row must give the same verdict whether fed whole or byte by byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AcceptWhole(c.bytes), c.accepted);
    EXPECT_EQ(AcceptByteByByte(c.bytes), c.accepted);
  }
}

// What the bound counts must be what the parser reads: the bytes of markup
// stand for themselves in the declared encoding, or the file is refused.
TEST(StartTagScan, TheDeclaredEncodingDecidesHowTheBytesAreRead) {
  using Refusal = platform::StartTagScanner::Refusal;
  const unsigned bound = platform::kMaxAttributesPerStartTag;
  // Builds a double-quoted XML declaration naming the given encoding.
  const auto declared = [](const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"" + name + "\"?>";
  };
  // A Shift_JIS katakana whose second byte is ']': with "]>" after it, the
  // bytes read "]]>" but the CDATA section goes on.
  const std::string sjisBracket = "\x83\x5D]>";
  // Each row names the reason Why must report, and Accept succeeds exactly when that reason is
  // kNone. Encoding refusals cover names whose bytes are not read as themselves (UTF-7, an EBCDIC
  // name, an unknown name, UTF-16 written in single bytes), first bytes or a mark that show
  // another form, a name past a long run of spaces, and a single-quoted name after a UTF-8 mark.
  const struct {
    const char* what;
    std::string bytes;
    Refusal why;
  } cases[] = {
      {"UTF-8", declared("UTF-8") + "<r" + Attributes(bound) + "/>", Refusal::kNone},
      {"ISO-8859-1 past the bound", declared("iso-8859-1") + "<r" + Attributes(bound + 1) + "/>",
       Refusal::kAttributes},
      {"Shift_JIS past the bound", declared("Shift_JIS") + "<r" + Attributes(bound + 1) + "/>",
       Refusal::kAttributes},
      {"Shift_JIS second byte ']' in CDATA",
       declared("Shift_JIS") + "<r><![CDATA[" + sjisBracket + "<x" + Attributes(bound + 5) +
           ">]]></r>",
       Refusal::kNone},
      {"UTF-7", declared("UTF-7") + "<r a+AD0-\"1\"/>", Refusal::kEncoding},
      {"EBCDIC by name", declared("IBM037") + "<r/>", Refusal::kEncoding},
      {"EBCDIC by its first bytes", "\x4C\x6F\xA7\x94\x93", Refusal::kEncoding},
      {"UTF-32 by its byte-order mark", std::string("\xFF\xFE\0\0<\0\0\0", 8), Refusal::kEncoding},
      {"UTF-16 named in single bytes", declared("UTF-16") + "<r/>", Refusal::kEncoding},
      {"unknown name", declared("x-no-such-code-set") + "<r/>", Refusal::kEncoding},
      {"no end of the declaration in sight",
       "<?xml version=\"1.0\"" + std::string(2000, ' ') + "encoding=\"UTF-7\"?><r/>",
       Refusal::kEncoding},
      {"single-quoted name after a UTF-8 byte-order mark",
       "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-7'?><r/>", Refusal::kEncoding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::StartTagScanner scanner;
    EXPECT_EQ(
        scanner.Accept(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
        c.why == Refusal::kNone);
    // The reason is checked separately, so an attribute refusal and an encoding refusal cannot
    // stand in for each other.
    EXPECT_EQ(scanner.Why(), c.why);
  }
}

}  // namespace
