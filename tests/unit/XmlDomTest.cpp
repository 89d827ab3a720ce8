// The XML DOM that the message reader relies on, through the platform's own
// parser: node names, text content, white space, encodings, load failures and
// hostile files. The fixtures under data/xml serve every platform's parser.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/MessageFileLimits.h"
#include "platform/Services.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

// Wine's MSXML cannot decode Shift_JIS and accepts an undeclared namespace
// prefix, where the real one does neither; those two files are checked only
// on real Windows and with libxml2.
bool ParserDiffersFromWindows(const std::string& name) {
#if defined(_WIN32)
  HMODULE ntdll = GetModuleHandleA("ntdll");
  bool underWine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return underWine && (name == "shift_jis.xml" || name == "undeclared-prefix.xml");
#else
  (void)name;
  return false;
#endif
}

std::string Fixture(const std::string& name) {
  return std::string(TELLAN_TEST_DATA_DIR) + "/xml/" + name;
}

std::unique_ptr<platform::XmlDocument> NewDocument() {
  std::unique_ptr<platform::XmlDocument> document = platform::GetServices().xml->CreateDocument();
  if (document) document->SetAsync(false);
  return document;
}

struct Node {
  std::u16string name;
  std::u16string text;
  bool operator==(const Node& other) const { return name == other.name && text == other.text; }
};

std::ostream& operator<<(std::ostream& out, const Node& node) {
  auto narrow = [](const std::u16string& s) {
    std::string r;
    for (char16_t c : s) r += c < 0x80 ? static_cast<char>(c) : '?';
    return r;
  };
  return out << "{" << narrow(node.name) << ", \"" << narrow(node.text) << "\"}";
}

std::vector<Node> Children(const platform::XmlNode& parent) {
  std::vector<Node> nodes;
  std::unique_ptr<platform::XmlNodeList> children = parent.ChildNodes();
  if (!children) return nodes;
  for (long i = 0; i < children->Length(); ++i) {
    std::unique_ptr<platform::XmlNode> child = children->Item(i);
    if (child) nodes.push_back({child->NodeName(), child->TextContent()});
  }
  return nodes;
}

std::unique_ptr<platform::XmlNode> FirstCulture(platform::XmlDocument& document) {
  std::unique_ptr<platform::XmlNodeList> cultures = document.GetElementsByTagName(u"Culture");
  if (!cultures || cultures->Length() < 1) return nullptr;
  return cultures->Item(0);
}

TEST(XmlDom, ChildNodesOfACultureWithTheirNamesAndTexts) {
  auto document = NewDocument();
  ASSERT_TRUE(document);
  ASSERT_TRUE(document->Load(Fixture("dom-basics.xml").c_str()));
  auto culture = FirstCulture(*document);
  ASSERT_TRUE(culture);
  // White space between elements leaves no nodes; text keeps its inner white
  // space and loses it at both ends unless xml:space says otherwise; CDATA
  // stays as written; a processing instruction never takes its target's name.
  const std::vector<Node> expected = {
      {u"MsgBoxTitle", u"Title with spaces"},
      {u"#comment", u" a comment "},
      {u"#processing-instruction", u"not a message"},
      {u"#text", u"stray text"},
      {u"x:MsgBoxTitle", u"prefixed"},
      {u"MsgBoxOK", u" <OK> "},
      {u"Mixed", u"a & b <c> AB bold tailend"},
      {u"Lines", u"first\n  second"},
      {u"Empty", u""},
      {u"Blank", u""},
      {u"Kept", u"  spaced  "},
  };
  EXPECT_EQ(Children(*culture), expected);
}

TEST(XmlDom, ElementsByTagNameMatchTheQualifiedNameAtAnyDepthInDocumentOrder) {
  auto document = NewDocument();
  ASSERT_TRUE(document->Load(Fixture("dom-basics.xml").c_str()));
  auto cultures = document->GetElementsByTagName(u"Culture");
  ASSERT_TRUE(cultures);
  ASSERT_EQ(cultures->Length(), 2);  // "culture" is another name
  std::u16string lcid;
  ASSERT_TRUE(cultures->Item(1)->GetAttribute(u"LCID", &lcid));
  EXPECT_EQ(lcid, u"0411");
  EXPECT_EQ(document->GetElementsByTagName(u"x:MsgBoxTitle")->Length(), 1);
  EXPECT_EQ(document->GetElementsByTagName(u"MsgBoxTitle")->Length(), 1);
  EXPECT_EQ(document->GetElementsByTagName(u"Nothing")->Length(), 0);
  for (const char16_t* nearMiss : {u"y:MsgBoxTitle", u"x:", u"x:MsgBoxTitleX", u":MsgBoxTitle",
                                   u"xMsgBoxTitle", u"x:MsgBoxTitl", u"Cultur"}) {
    EXPECT_EQ(document->GetElementsByTagName(nearMiss)->Length(), 0)
        << ::testing::PrintToString(std::u16string(nearMiss));
  }
  EXPECT_FALSE(cultures->Item(2));
  EXPECT_FALSE(cultures->Item(-1));
}

#if !defined(_WIN32)
// The libxml2 view leaves separating white space out wherever it lists
// children or joins text; xml:space decides per element, nearest first.
TEST(XmlDom, SeparatingWhiteSpaceFollowsXmlSpace) {
  auto document = NewDocument();
  ASSERT_TRUE(document->Load(Fixture("white-space.xml").c_str()));
  auto cultures = document->GetElementsByTagName(u"Culture");
  ASSERT_EQ(cultures->Length(), 2);
  const std::vector<Node> preserved = {
      {u"#text", u"\n    "}, {u"Kept", u""},      {u"#text", u"\n    "},
      {u"Inner", u""},       {u"#text", u"\n  "},
  };
  EXPECT_EQ(Children(*cultures->Item(0)), preserved);
  auto inner = document->GetElementsByTagName(u"Inner");
  ASSERT_EQ(inner->Length(), 1);
  EXPECT_EQ(Children(*inner->Item(0)), (std::vector<Node>{{u"a", u""}}));
  const std::vector<Node> separated = {
      {u"Spread", u"onetwothree\n      four"},
      {u"Nested", u"xy  "},
  };
  EXPECT_EQ(Children(*cultures->Item(1)), separated);
}
#endif

TEST(XmlDom, AttributesPresentAndAbsent) {
  auto document = NewDocument();
  ASSERT_TRUE(document->Load(Fixture("dom-basics.xml").c_str()));
  auto culture = FirstCulture(*document);
  ASSERT_TRUE(culture);
  std::u16string value = u"unchanged";
  EXPECT_TRUE(culture->GetAttribute(u"Neutral", &value));
  EXPECT_EQ(value, u"true");
  EXPECT_FALSE(culture->GetAttribute(u"neutral", &value));
  EXPECT_FALSE(culture->GetAttribute(u"Name", &value));

  // Values with references, beyond ASCII, and empty.
  auto cultures = document->GetElementsByTagName(u"Culture");
  ASSERT_EQ(cultures->Length(), 2);
  auto second = cultures->Item(1);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->GetAttribute(u"Name", &value));
  EXPECT_EQ(value, u"a & b <c> AB");
  EXPECT_TRUE(second->GetAttribute(u"Native", &value));
  EXPECT_EQ(value, u"Fran\u00E7ais");
  EXPECT_TRUE(second->GetAttribute(u"Empty", &value));
  EXPECT_EQ(value, u"");
}

// References resolved once and only once, attribute values normalised, and
// the pieces of a text joined, as xmllint reads the same file.
TEST(XmlDom, ReferencesAndLineEndsResolveAsInAnyDom) {
  auto document = NewDocument();
  ASSERT_TRUE(document->Load(Fixture("references.xml").c_str()));
  auto culture = FirstCulture(*document);
  ASSERT_TRUE(culture);
  const struct {
    const char16_t* name;
    const char16_t* value;
  } attributes[] = {
      {u"A", u"&amp;"},           {u"B", u"&#38;"},    {u"C", u"&#38;&&"},
      {u"D", u"tab and newline"}, {u"E", u"\n\tkept"}, {u"F", u"\"'>"},
  };
  for (const auto& row : attributes) {
    std::u16string value;
    EXPECT_TRUE(culture->GetAttribute(row.name, &value));
    EXPECT_EQ(value, row.value) << Node{row.name, value};
  }
  const std::vector<Node> messages = {
      {u"Joined", u"one & two  three <four>"},
      {u"Split", u"&amp; <"},
  };
  EXPECT_EQ(Children(*culture), messages);
}

TEST(XmlDom, NodeListsOutliveTheirDocumentAndASecondLoadReplacesTheFirst) {
  std::unique_ptr<platform::XmlNodeList> messages;
  {
    auto document = NewDocument();
    ASSERT_TRUE(document->Load(Fixture("dom-basics.xml").c_str()));
    messages = FirstCulture(*document)->ChildNodes();
    ASSERT_TRUE(document->Load(Fixture("utf8-bom.xml").c_str()));
    EXPECT_EQ(document->GetElementsByTagName(u"Culture")->Length(), 1);
    EXPECT_FALSE(document->Load(Fixture("not-well-formed.xml").c_str()));
    EXPECT_EQ(document->GetElementsByTagName(u"Culture")->Length(), 0);
  }
  ASSERT_TRUE(messages);
  ASSERT_GT(messages->Length(), 0);
  EXPECT_EQ(messages->Item(0)->TextContent(), u"Title with spaces");
}

TEST(XmlDom, EncodingsFromTheByteOrderMarkOrTheDeclaration) {
  for (const char* name : {"utf8-bom.xml", "utf16le-bom.xml", "utf16be-bom.xml", "shift_jis.xml"}) {
    if (ParserDiffersFromWindows(name)) continue;
    auto document = NewDocument();
    ASSERT_TRUE(document->Load(Fixture(name).c_str())) << name;
    auto culture = FirstCulture(*document);
    ASSERT_TRUE(culture) << name;
    EXPECT_EQ(Children(*culture),
              (std::vector<Node>{{u"MsgBoxTitle", u"\u30E1\u30C3\u30BB\u30FC\u30B8"}}))
        << name;
  }
}

TEST(XmlDom, AnythingShortOfAWellFormedFileFailsToLoad) {
  const std::string missing = Fixture("does-not-exist.xml");
  const std::string folder = Fixture("");
  const std::vector<std::string> paths = {
      missing,
      folder,
      "",
      Fixture("empty.xml"),
      Fixture("not-well-formed.xml"),
      Fixture("undeclared-entity.xml"),
      Fixture("invalid-utf8.xml"),
  };
  for (const std::string& path : paths) {
    auto document = NewDocument();
    EXPECT_FALSE(document->Load(path.c_str())) << path;
  }
  if (!ParserDiffersFromWindows("undeclared-prefix.xml")) {
    EXPECT_FALSE(NewDocument()->Load(Fixture("undeclared-prefix.xml").c_str()));
  }
  EXPECT_FALSE(NewDocument()->Load(nullptr));
}

#if !defined(_WIN32)
TEST(XmlDom, BackslashesInAComposedPathSeparateFolders) {
  // The settings compose paths the Windows way: "<InstallFolder>\<Append>\<File>".
  auto document = NewDocument();
  const std::string path = std::string(TELLAN_TEST_DATA_DIR) + "\\xml\\dom-basics.xml";
  EXPECT_TRUE(document->Load(path.c_str()));
}

long PeakResidentKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
#endif

// A message file must not expand entities without bound, read other files or
// reach the network: each of these fails to load, quickly and in little memory.
TEST(XmlDom, DocumentTypeDeclarationsAreRefused) {
  const char* names[] = {"billion-laughs.xml", "entity-multiplication.xml", "external-entity.xml",
                         "external-dtd.xml",   "network-dtd.xml",           "harmless-doctype.xml"};
  for (const char* name : names) {
#if !defined(_WIN32)
    const long peakBefore = PeakResidentKilobytes();
#endif
    const auto start = std::chrono::steady_clock::now();
    auto document = NewDocument();
    EXPECT_FALSE(document->Load(Fixture(name).c_str())) << name;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed.count(), 5.0) << name;
#if !defined(_WIN32)
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 50 * 1024) << name;
#endif
  }
}

// The title text of a file, or "<refused>" when it does not load.
std::u16string TitleOf(const std::string& path) {
  auto document = NewDocument();
  if (!document->Load(path.c_str())) return u"<refused>";
  auto titles = document->GetElementsByTagName(u"MsgBoxTitle");
  if (!titles || titles->Length() != 1) return u"<no title>";
  return titles->Item(0)->TextContent();
}

// The bytes "<!DOCTYPE" make a file unreadable only where they declare a
// document type: in the prolog, outside comments and processing
// instructions, in whichever encoding the file is written.
TEST(XmlDom, OnlyADeclaredDocumentTypeMakesAFileUnreadable) {
  const struct {
    const char* name;
    const char16_t* title;
  } cases[] = {
      {"doctype-in-comment.xml", u"in a comment"},
      {"doctype-in-cdata.xml", u"<!DOCTYPE x>"},
      {"doctype-in-pi.xml", u"in a processing instruction"},
      {"doctype-in-comment-utf16le.xml", u"UTF-16 comment"},
      {"doctype-in-comment-utf16be.xml", u"UTF-16 comment"},
      {"doctype-after-comment.xml", u"<refused>"},
      {"doctype-utf16le.xml", u"<refused>"},
      {"doctype-utf16be.xml", u"<refused>"},
      {"harmless-doctype.xml", u"<refused>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TitleOf(Fixture(c.name)), c.title) << c.name;
  }
}

// A well-formed message file of exactly the given size, padded with
// comments (libxml2 bounds a single comment or text below the limit).
std::string FileOfSize(std::uint64_t size) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<M><Culture LCID=\"0409\">"
      "<MsgBoxTitle>large</MsgBoxTitle></Culture>";
  const std::string tail = "</M>\n";
  std::string text = head;
  text.reserve(static_cast<std::size_t>(size));
  const std::string chunk = "<!--" + std::string(1016, 'x') + "-->\n";
  while (text.size() + chunk.size() + tail.size() <= size) text += chunk;
  text += std::string(static_cast<std::size_t>(size) - text.size() - tail.size(), ' ');
  return text + tail;
}

TEST(XmlDom, AFileAboveTheSizeLimitIsUnreadable) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tellan-xml-size-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".xml");
  for (std::uint64_t size : {platform::kMaxMessageFileBytes, platform::kMaxMessageFileBytes + 1}) {
    {
      std::ofstream out(path, std::ios::binary);
      out << FileOfSize(size);
    }
    ASSERT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(TitleOf(path.string()),
              size <= platform::kMaxMessageFileBytes ? u"large" : u"<refused>")
        << size;
  }
  std::filesystem::remove(path);
}

// ASCII text as EBCDIC (code page 037) bytes, for the characters used below.
std::string Ebcdic(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    unsigned char e = 0x6F;  // '?'
    if (c >= 'a' && c <= 'i') e = static_cast<unsigned char>(0x81 + (c - 'a'));
    if (c >= 'j' && c <= 'r') e = static_cast<unsigned char>(0x91 + (c - 'j'));
    if (c >= 's' && c <= 'z') e = static_cast<unsigned char>(0xA2 + (c - 's'));
    if (c >= 'A' && c <= 'I') e = static_cast<unsigned char>(0xC1 + (c - 'A'));
    if (c >= 'J' && c <= 'R') e = static_cast<unsigned char>(0xD1 + (c - 'J'));
    if (c >= 'S' && c <= 'Z') e = static_cast<unsigned char>(0xE2 + (c - 'S'));
    if (c >= '0' && c <= '9') e = static_cast<unsigned char>(0xF0 + (c - '0'));
    const char* others = " <>=\"/.-";
    const unsigned char codes[] = {0x40, 0x4C, 0x6E, 0x7E, 0x7F, 0x61, 0x4B, 0x60};
    for (int i = 0; others[i] != '\0'; ++i) {
      if (c == others[i]) e = codes[i];
    }
    out.push_back(static_cast<char>(e));
  }
  return out;
}

// Attributes the bound cannot count in single ASCII bytes: a file in UTF-7
// (whose '=' is "+AD0-") or EBCDIC is refused before the parser sees it, as
// an encoding the program does not take, on every reader; a parser's cost
// grows with the square of the attributes of a tag.
TEST(XmlDom, EncodingsTheAttributeBoundCannotReadAreRefused) {
  std::string utf7Attributes, ebcdicAttributes;
  for (int i = 0; i < 300; ++i) {
    utf7Attributes += " a" + std::to_string(i) + "+AD0-\"1\"";
    ebcdicAttributes += " a" + std::to_string(i) + "=\"1\"";
  }
  const std::string body = "<MsgBoxTitle>t</MsgBoxTitle></Culture></M>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><M><Culture LCID=\"0409\"" +
                    utf7Attributes + ">" + body},
      {"EBCDIC", Ebcdic("<?xml version=\"1.0\" encoding=\"IBM037\"?><M><Culture LCID=\"0409\"" +
                        ebcdicAttributes + ">" + body)},
      {"EBCDIC named in an ASCII declaration",
       "<?xml version=\"1.0\" encoding=\"IBM037\"?>" +
           Ebcdic("<M><Culture LCID=\"0409\"" + ebcdicAttributes + ">" + body)},
  };
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tellan-xml-encoding-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream out(path, std::ios::binary);
      out << c.bytes;
    }
    auto document = NewDocument();
    EXPECT_FALSE(document->Load(path.string().c_str()));
    EXPECT_EQ(document->LastError().reason, platform::XmlLoadError::Reason::kEncoding);
  }
  std::filesystem::remove(path);
}

}  // namespace
