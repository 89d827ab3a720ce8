// The .reg reader of the Linux settings store.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ScopedLocale.h"
#include "platform/posix/registry/RegFileParser.h"

namespace {

// Header of the version 5 format followed by a blank line. Tests prepend it so a body is read at
// all; the header cases below show that a body with no header, or with the header after a comment
// line, yields no key.
const char kV5[] = "Windows Registry Editor Version 5.00\n\n";

// UTF-16LE with its byte-order mark, as regedit exports.
std::string Utf16File(const std::u16string& text) {
  // Byte-order mark first, then each 16-bit unit with its low byte first. For example, u'A'
  // (0x0041) becomes 0x41, 0x00. A character beyond 16 bits is already two units in a
  // std::u16string, so each unit becomes its own pair of bytes.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// Builds bytes from numbers so that data can hold zero bytes, which a string literal would end at.
// For example, {0x2a, 0x01, 0, 0} gives four bytes.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// One lookup against one parsed file. `key` is the path below the root, and `name` is "" for the
// default value (@). `present` says whether the value must be found. `data` is the exact stored
// bytes, so a string value carries its terminating zero, as std::string("text", 5) shows.
struct ParseCase {
  const char* what;
  std::string file;
  const char* key;
  const char* name;
  bool present;
  std::uint32_t type;
  std::string data;
};

// Each case parses its own file, finds the key, then finds the value under the folded name.
// Because ASSERT_EQ returns from Check, a presence mismatch also skips every later case in the
// same call.
void Check(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RegFileStore store = platform::ParseRegFile(c.file);
    const platform::RegFileStore::Values* values = store.FindKey(c.key);
    const platform::RegFileValue* value = nullptr;
    if (values != nullptr) {
      // Names are stored folded, as the lower-case names listed in
      // LinesItDoesNotUnderstandAreSkipped show. A lookup must fold the same way, or a name
      // written in another case would not be found.
      auto it = values->find(platform::RegFileStore::Folded(c.name));
      if (it != values->end()) value = &it->second;
    }
    ASSERT_EQ(value != nullptr, c.present);
    // Type and data are checked only for values that were found, so cases expecting absence give 0
    // and "" only as fillers.
    if (value == nullptr) continue;
    EXPECT_EQ(value->type, c.type);
    EXPECT_EQ(value->data, c.data);
  }
}

TEST(RegFileParser, HeadersEncodingsAndLineEnds) {
  // A body with no header and CR LF line ends. The cases below put different headers before it; on
  // its own it must find nothing.
  const std::string body = "[HKEY_LOCAL_MACHINE\\Software\\ORDEX]\r\n\"A\"=\"text\"\r\n";
  // In the case cut in the middle of a character, the lone trailing byte 0x41 is dropped and
  // everything before it is still read.
  Check({
      {"version 5 header, LF",
       std::string(kV5) + "[HKEY_LOCAL_MACHINE\\Software\\ORDEX]\n\"A\"=\"text\"\n",
       "Software\\ORDEX", "A", true, 1, Bytes({'t', 'e', 'x', 't', 0})},
      {"REGEDIT4 header, CR LF", "REGEDIT4\r\n\r\n" + body, "Software\\ORDEX", "A", true, 1,
       std::string("text", 5)},
      {"UTF-8 with its mark", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n" + body,
       "Software\\ORDEX", "A", true, 1, std::string("text", 5)},
      {"UTF-16LE with its mark",
       Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                 u"[HKEY_LOCAL_MACHINE\\Software\\ORDEX]\r\n\"A\"=\"text\"\r\n"),
       "Software\\ORDEX", "A", true, 1, std::string("text", 5)},
      {"UTF-16LE cut in the middle of a character",
       Utf16File(u"REGEDIT4\r\n[HKLM\\K]\r\n\"A\"=\"x\"\r\n") + "\x41", "K", "A", true, 1,
       std::string("x", 2)},
      {"no header: not a settings file", body, "Software\\ORDEX", "A", false, 0, ""},
      {"header not on the first line", "; note\n" + std::string(kV5) + body, "Software\\ORDEX", "A",
       false, 0, ""},
      {"empty file", "", "", "A", false, 0, ""},
      {"UTF-16LE mark alone", "\xFF\xFE", "", "A", false, 0, ""},
  });
}

// Types seen here: 1 for strings, stored with a trailing zero; 4 for dwords; 3 for binary.
TEST(RegFileParser, ValueKindsKeepTheirExactBytes) {
  const std::string k = std::string(kV5) + "[HKEY_LOCAL_MACHINE\\K]\n";
  // A hex(1) value of 260 pairs "41,00", each after the first preceded by a comma, a backslash, a
  // line feed and an indent. Under the version 5 header this is read as UTF-16, giving 260 'A'
  // bytes. No zero is appended because the data ends without one.
  std::string list260 = "\"Big\"=hex(1):";
  for (int i = 0; i < 260; ++i) list260 += i == 0 ? "41,00" : ",\\\n  41,00";
  // A dword is stored little-endian: dword:0000012a gives 2a 01 00 00. "=-" removes an earlier
  // value of the same name, and a later line with the same name replaces the earlier data.
  Check({
      {"escapes in the data", k + "\"P\"=\"C:\\\\P\\\\\\\"q\\\"\"\n", "K", "P", true, 1,
       std::string("C:\\P\\\"q\"", 9)},
      {"escapes in the name", k + "\"N\\\"a\\\\me\"=\"x\"\n", "K", "N\"a\\me", true, 1,
       std::string("x", 2)},
      {"empty string", k + "\"E\"=\"\"\n", "K", "E", true, 1, std::string(1, '\0')},
      {"default value", k + "@=\"d\"\n", "K", "", true, 1, std::string("d", 2)},
      {"dword", k + "\"D\"=dword:0000012a\n", "K", "D", true, 4, Bytes({0x2a, 0x01, 0, 0})},
      {"binary", k + "\"B\"=hex:41,42\n", "K", "B", true, 3, "AB"},
      {"empty binary", k + "\"B\"=hex:\n", "K", "B", true, 3, ""},
      {"continued byte list", k + "\"L\"=hex(3):41,42,\\\n  43,\\\r\n  44\n", "K", "L", true, 3,
       "ABCD"},
      {"260 bytes over many lines", k + list260 + "\n", "K", "Big", true, 1, std::string(260, 'A')},
      {"blanks around the equals sign", k + "\"W\" = \"v\"  \n", "K", "W", true, 1,
       std::string("v", 2)},
      {"later lines replace earlier ones", k + "\"R\"=\"old\"\n\"R\"=\"new\"\n", "K", "R", true, 1,
       std::string("new", 4)},
      {"a minus removes the value", k + "\"R\"=\"old\"\n\"R\"=-\n", "K", "R", false, 0, ""},
  });
}

// REGEDIT4 is the code-page format: its string types in hex are the text's
// own bytes, as Windows' importer reads them (checked under Wine by the
// oracle's .reg table).
TEST(RegFileParser, StringTypesInHexOfARegedit4FileAreCodePageBytes) {
  // Under REGEDIT4, hex bytes of types 1, 2 and 7 are kept as they stand. For example, 25,50,25,00
  // is "%P%" with its zero: 4 bytes, not halved as UTF-16.
  const std::string k = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K]\n";
  Check({
      {"REG_EXPAND_SZ", k + "\"E\"=hex(2):25,50,25,00\n", "K", "E", true, 2, std::string("%P%", 4)},
      {"REG_SZ continued", k + "\"S\"=hex(1):43,3a,\\\n  5c,00\n", "K", "S", true, 1,
       std::string("C:\\", 4)},
      {"REG_MULTI_SZ", k + "\"M\"=hex(7):61,00,62,00,00\n", "K", "M", true, 7,
       std::string("a\0b\0\0", 5)},
  });
}

// Under version 5, types 1, 2 and 7 in hex are read as UTF-16LE units and converted. 43,00,3a,00
// gives "C:" with no zero added, and an odd last byte is dropped. Every other type, and plain
// hex:, keeps its raw bytes.
TEST(RegFileParser, StringTypesInHexAreUtf16ReadInTheCodePage) {
  const std::string k = std::string(kV5) + "[HKEY_LOCAL_MACHINE\\K]\n";
  Check({
      {"REG_SZ without its zero", k + "\"S\"=hex(1):43,00,3a,00\n", "K", "S", true, 1, "C:"},
      {"REG_SZ with its zero", k + "\"S\"=hex(1):43,00,00,00\n", "K", "S", true, 1,
       std::string("C", 2)},
      {"REG_EXPAND_SZ is not expanded",
       k + "\"E\"=hex(2):25,00,57,00,25,00,5c,00,\\\n  78,00,00,00\n", "K", "E", true, 2,
       std::string("%W%\\x", 6)},
      {"REG_MULTI_SZ keeps its separators", k + "\"M\"=hex(7):61,00,00,00,62,00,00,00,00,00\n", "K",
       "M", true, 7, std::string("a\0b\0\0", 5)},
      {"an odd last byte is no character", k + "\"S\"=hex(1):41,00,42\n", "K", "S", true, 1, "A"},
      {"an empty string value", k + "\"S\"=hex(2):\n", "K", "S", true, 2, ""},
      {"binary stays raw", k + "\"B\"=hex(3):41,00\n", "K", "B", true, 3, std::string("A", 2)},
      {"hex: stays raw", k + "\"B\"=hex:41,00\n", "K", "B", true, 3, std::string("A", 2)},
      {"other types stay raw", k + "\"N\"=hex(0):41,00\n", "K", "N", true, 0, std::string("A", 2)},
      {"a dword in hex stays raw", k + "\"D\"=hex(4):41,00,00,00\n", "K", "D", true, 4,
       std::string("A\0\0", 4)},
  });
}

TEST(RegFileParser, KeysAndNamesIgnoreCaseAndOnlyLocalMachineCounts) {
  // Each case below builds on the version 5 header; root names and key paths are compared without
  // regard to case.
  const std::string v5 = kV5;
  Check({
      {"key and name in other letter case",
       v5 + "[hkey_local_machine\\SOFTWARE\\ordex]\n\"INSTALLFOLDER\"=\"x\"\n", "Software\\ORDEX",
       "InstallFolder", true, 1, std::string("x", 2)},
      {"HKLM abbreviation", v5 + "[HKLM\\Software]\n\"A\"=\"x\"\n", "Software", "A", true, 1,
       std::string("x", 2)},
      {"another root", v5 + "[HKEY_CURRENT_USER\\Software]\n\"A\"=\"x\"\n", "Software", "A", false,
       0, ""},
      {"a root that only starts like ours", v5 + "[HKEY_LOCAL_MACHINEX\\Software]\n\"A\"=\"x\"\n",
       "Software", "A", false, 0, ""},
      {"deletion section",
       v5 + "[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=\"x\"\n[-HKEY_LOCAL_MACHINE\\Software]\n"
            "\"A\"=\"y\"\n",
       "Software", "A", true, 1, std::string("x", 2)},
      {"same key in two sections",
       v5 + "[HKLM\\K]\n\"A\"=\"1\"\n[HKLM\\Other]\n[HKLM\\k]\n\"B\"=\"2\"\n", "K", "A", true, 1,
       std::string("1", 2)},
  });
  // Only one deep key is declared; the lookups below check which ancestors and descendants exist.
  platform::RegFileStore store =
      platform::ParseRegFile(v5 + "[HKEY_LOCAL_MACHINE\\Software\\ORDEX\\Vistello2\\MARVO]\n");
  EXPECT_NE(store.FindKey("Software\\ORDEX\\Vistello2\\MARVO"), nullptr);
  // Parents of a declared key are found even though they were never written as sections.
  EXPECT_NE(store.FindKey("software\\ordex"), nullptr) << "a subkey implies its parents";
  // A key that is a string prefix of a component ("Vistello" of "Vistello2") is not a parent.
  EXPECT_EQ(store.FindKey("Software\\ORDEX\\Vistello"), nullptr);
  EXPECT_EQ(store.FindKey("Software\\ORDEX\\Vistello2\\MARVO\\X"), nullptr);

  // A key named after its subkey keeps its own values.
  store = platform::ParseRegFile(v5 + "[HKLM\\A\\B]\n\"b\"=\"1\"\n[HKLM\\A]\n\"a\"=\"2\"\n");
  // The child section comes first here. The parent's own value "a" must still land only on the
  // parent, not be shared with or lost to the child.
  ASSERT_NE(store.FindKey("a"), nullptr);
  EXPECT_EQ(store.FindKey("a")->count("a"), 1u);
  EXPECT_EQ(store.FindKey("a\\b")->count("a"), 0u);
}

TEST(RegFileParser, ADeepKeyCostsMemoryInProportionToItsLength) {
  // Each level of 200,000 would once be stored as a key of its own: gigabytes.
  std::string path;
  // 200,000 levels, each "k" plus a backslash, 400,000 characters in all. The key path as declared
  // therefore ends in a backslash.
  for (int i = 0; i < 200000; ++i) path += "k\\";
  platform::RegFileStore store =
      platform::ParseRegFile(std::string(kV5) + "[HKLM\\" + path + "]\n\"V\"=\"x\"\n");
  ASSERT_NE(store.FindKey(path), nullptr);
  EXPECT_EQ(store.FindKey(path)->count("v"), 1u);
  // 2 * 100000 - 1 characters ends on a "k": the first 100,000 levels, an implied parent, which
  // must be found.
  EXPECT_NE(store.FindKey(path.substr(0, 2 * 100000 - 1)), nullptr);
  EXPECT_EQ(store.FindKey(path.substr(0, 2 * 100000)), nullptr)
      << "a trailing backslash is another name";
}

TEST(RegFileParser, LinesItDoesNotUnderstandAreSkipped) {
  // Of all these lines only AfterCut and Good may reach K. The value before any section, comments,
  // unclosed quotes, an unknown escape (\P), trailing text, bad numbers or hex, an unknown kind,
  // and a dangling continuation are all dropped. The malformed section line also drops the values
  // under it until the next good section line.
  const std::string file = std::string(kV5) +
                           "\"Orphan\"=\"before any section\"\n"
                           "[HKEY_LOCAL_MACHINE\\K]\n"
                           "; a comment\n"
                           "   ; an indented comment\n"
                           "garbage line\n"
                           "\"Open\"=\"no closing quote\n"
                           "\"Escape\"=\"C:\\P\"\n"
                           "\"Cut\"=\"C:\\\n"
                           "\"AfterCut\"=\"kept\"\n"
                           "\"Tail\"=\"x\" junk\n"
                           "\"NoEquals\" \"x\"\n"
                           "\"Dword\"=dword:xyz\n"
                           "\"LongDword\"=dword:123456789\n"
                           "\"Hex\"=hex:4g,41\n"
                           "\"HexGap\"=hex:41,,42\n"
                           "\"HexWide\"=hex:414\n"
                           "\"Type\"=hex(zz):41\n"
                           "\"Kind\"=qword:1\n"
                           "\"Dangling\"=hex:41,\\\n"
                           "[HKEY_LOCAL_MACHINE\\Broken\n"
                           "\"AfterBroken\"=\"ignored\"\n"
                           "[HKEY_LOCAL_MACHINE\\K]\n"
                           "\"Good\"=\"yes\"\n";
  platform::RegFileStore store = platform::ParseRegFile(file);
  const platform::RegFileStore::Values* values = store.FindKey("K");
  ASSERT_NE(values, nullptr);
  std::vector<std::string> names;
  for (const auto& entry : *values) names.push_back(entry.first);
  // The names come back folded to lower case. The line after the cut string is still read, so a
  // string broken at its end does not swallow the next line.
  EXPECT_EQ(names, (std::vector<std::string>{"aftercut", "good"}));
  EXPECT_EQ(store.FindKey("Broken"), nullptr);
}

// Forms that regedit's importer takes beside those it writes.
TEST(RegFileParser, CommentsAndBlankLinesWhereTheImporterTakesThem) {
  const std::string k = std::string(kV5) + "[HKEY_LOCAL_MACHINE\\K]\n";
  // A ';' after a complete value starts a comment, and one inside quotes is data. Inside a
  // continued byte list, blank lines and comment lines are passed over. Text other than a comment
  // after a value or after the backslash, or a backslash with no comma before it, drops the value.
  Check({
      {"comment after a string", k + "\"X\"=\"m.xml\" ; note\n", "K", "X", true, 1,
       std::string("m.xml", 6)},
      {"comment right after a string", k + "\"X\"=\"m.xml\";note\n", "K", "X", true, 1,
       std::string("m.xml", 6)},
      {"semicolon inside a string", k + "\"X\"=\"a;b\" ;c\n", "K", "X", true, 1,
       std::string("a;b", 4)},
      {"comment after a dword", k + "\"D\"=dword:00000001;x\n", "K", "D", true, 4,
       Bytes({1, 0, 0, 0})},
      {"comment after bytes", k + "\"B\"=hex:41,42 ; n\n", "K", "B", true, 3, "AB"},
      {"comment after the default value", k + "@=\"d\"\t; n\n", "K", "", true, 1,
       std::string("d", 2)},
      {"comment after a key line", std::string(kV5) + "[HKLM\\K] ; the key\n\"X\"=\"v\"\n", "K",
       "X", true, 1, std::string("v", 2)},
      {"comment after the continuing backslash", k + "\"S\"=hex(1):41,00,\\;note\n  42,00,00,00\n",
       "K", "S", true, 1, std::string("AB", 3)},
      {"blank before the comment", k + "\"S\"=hex(1):41,00,\\ ; note\r\n  42,00,00,00\r\n", "K",
       "S", true, 1, std::string("AB", 3)},
      {"blank lines inside", k + "\"S\"=hex(1):41,00,\\\n\n \t\n  42,00,00,00\n", "K", "S", true, 1,
       std::string("AB", 3)},
      {"comment lines inside", k + "\"B\"=hex:41,\\\n  ; c\n\n  42,\\;d\n  43 ; e\n", "K", "B",
       true, 3, "ABC"},
      {"continued right after hex:", k + "\"B\"=hex:\\\n  41\n", "K", "B", true, 3, "A"},
      {"file ends after the backslash", k + "\"B\"=hex:41,\\\n\n", "K", "B", true, 3, "A"},
      // Not taken by the importer either.
      {"text after a string", k + "\"X\"=\"v\" x\n", "K", "X", false, 0, ""},
      {"hash after a string", k + "\"X\"=\"v\"#x\n", "K", "X", false, 0, ""},
      {"text after the backslash", k + "\"B\"=hex:41,\\ x\n  42\n", "K", "B", false, 0, ""},
      {"backslash without a comma", k + "\"B\"=hex:41\\\n  42\n", "K", "B", false, 0, ""},
  });
  // A dangling backslash before a value line swallows nothing (the importer
  // loses both): the next value is read.
  Check({{"value after a dangling backslash", k + "\"B\"=hex:41,\\\n\n\"N\"=\"n\"\n", "K", "N",
          true, 1, std::string("n", 2)}});
}

TEST(RegFileParser, TextIsStoredInTheProcessCodePage) {
  // Each case below uses the short header "HKLM" form of the root.
  const std::string k = std::string(kV5) + "[HKLM\\K]\n";
  {
    // Under the "C" locale, text from UTF-8 or UTF-16 that has no byte in the code page becomes
    // '?'. A byte that is not valid UTF-8 (\xE9 alone) is kept as it is.
    tests::ScopedLocale ascii(LC_CTYPE, "C");
    ASSERT_TRUE(ascii.Available());
    Check({
        {"UTF-8 beyond the code page", k + "\"T\"=\"caf\xC3\xA9\"\n", "K", "T", true, 1,
         std::string("caf?", 5)},
        {"UTF-16 beyond the code page", Utf16File(u"REGEDIT4\n[HKLM\\K]\n\"T\"=\"caf\u00e9\"\n"),
         "K", "T", true, 1, std::string("caf?", 5)},
        {"unpaired surrogate",
         Utf16File(u"REGEDIT4\n[HKLM\\K]\n\"T\"=\"a") + std::string("\x00\xD8", 2) +
             Utf16File(u"b\"\n").substr(2),
         "K", "T", true, 1, std::string("a?b", 4)},
        {"plain bytes pass unchanged", k + "\"T\"=\"caf\xE9\"\n", "K", "T", true, 1,
         std::string("caf\xE9", 5)},
        {"hex string beyond the code page", k + "\"T\"=hex(2):e9,00,ac,20,00,00\n", "K", "T", true,
         2, std::string("??", 3)},
    });
  }
  // A UTF-8 code page keeps UTF-8 text and converts UTF-16 surrogate pairs into four-byte
  // sequences. For example, e9,00,3d,d8,00,de,00,00 gives é and one four-byte character plus the
  // zero: 7 bytes. A lone surrogate still becomes '?'.
  tests::ScopedLocale utf8(LC_CTYPE, "C.UTF-8");
  if (!utf8.Available()) GTEST_SKIP() << "no C.UTF-8 locale";
  Check({
      {"UTF-8 code page keeps UTF-8", k + "\"T\"=\"caf\xC3\xA9\"\n", "K", "T", true, 1,
       std::string("caf\xC3\xA9", 6)},
      {"UTF-16 into UTF-8", Utf16File(u"REGEDIT4\n[HKLM\\K]\n\"T\"=\"\u20ac\U0001F600\"\n"), "K",
       "T", true, 1, std::string("\xE2\x82\xAC\xF0\x9F\x98\x80", 8)},
      {"hex string into UTF-8", k + "\"T\"=hex(2):e9,00,3d,d8,00,de,00,00\n", "K", "T", true, 2,
       std::string("\xC3\xA9\xF0\x9F\x98\x80", 7)},
      {"unpaired surrogate in a hex string", k + "\"T\"=hex(1):00,d8,41,00\n", "K", "T", true, 1,
       "?A"},
  });
}

}  // namespace
