/*
 * Checks one message file for the checker. CheckFile loads the file with the platform's XML reader
 * and scans its raw bytes into a layout of start tags and encoding facts. When the declared
 * encoding misreads the bytes, it asks BetterEncoding for a better one. It then hands each culture
 * to CheckCulture, which records the culture's attributes, which LCID characters parse as 0, and
 * any culture tag that encloses it. CheckMessages records every message node, pairs element nodes
 * with layout tags by their order, and notes how each built-in key is used. Start tags whose names
 * resemble the culture tag are collected last.
 */
#include "msgcheck/FileCheck.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "messages/BuiltInMessages.h"
#include "messages/MessageFileReading.h"
#include "msgcheck/Encodings.h"
#include "msgcheck/Text.h"
#include "platform/AsciiCase.h"
#include "platform/CheckerSystem.h"

namespace msgcheck {
namespace {

bool IsBuiltInKey(const std::string& key) {
  bool found = false;
  // The whole built-in table is scanned on every call; a key is built-in if any row has that key.
  ForEachBuiltInMessage([&](const BuiltInMessage& row) { found = found || key == row.key; });
  return found;
}

std::string Folded(const std::string& text) {
  std::string folded;
  for (char c : text) folded.push_back(platform::AsciiLower(c));
  return folded;
}

// Names a translator may have meant as a culture: any letter case, any
// namespace prefix.
bool LooksLikeCulture(const std::string& name) {
  const std::string culture = Utf8FromUtf16(messagefile::kCultureTag);
  // The exact tag name is a real culture, not a near one.
  if (name == culture) return false;
  const std::size_t colon = name.rfind(':');
  // "x:CULTURE" has the local name "CULTURE", which folds to the culture tag's name, so it is
  // reported.
  const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
  return Folded(local) == Folded(culture);
}

void CheckMessages(const platform::XmlNode& culture, const FileLayout& layout, std::size_t tag,
                   CultureCheck* check) {
  messagefile::NodeListPtr messages = messagefile::MessagesOf(culture);
  std::map<std::string, int> timesGiven;
  long elements = 0;
  const long count = messages->Length();
  for (long i = 0; i < count; ++i) {
    messagefile::NodePtr node = messages->Item(i);
    if (!node) continue;
    const messagefile::Message message = messagefile::ReadMessage(*node);
    MessageCheck seen;
    const std::u16string name = node->NodeName();
    seen.key = Utf8FromUtf16(name);
    // Nodes that are not elements carry DOM names that begin with '#'.
    seen.element = name.empty() || name[0] != u'#';
    seen.text = node->TextContent();
    seen.origin = message.origin;
    if (seen.element) {
      const std::size_t at =
          tag < layout.tags.size() ? NthChildTag(layout, tag, elements) : layout.tags.size();
      if (at < layout.tags.size()) {
        seen.position = layout.tags[at].position;
        seen.textPosition = layout.tags[at].content;
      }
      ++elements;
    }
    // Only built-in keys enter keys, repeatedKeys and createLibText; every node is still recorded
    // in messages.
    if (IsBuiltInKey(message.key)) {
      // Elements inside a text add their texts, not themselves.
      messagefile::NodeListPtr inside = messagefile::MessagesOf(*node);
      const long insideCount = inside->Length();
      // The search stops at the first element found inside the text.
      for (long k = 0; k < insideCount && seen.childElement.empty(); ++k) {
        messagefile::NodePtr child = inside->Item(k);
        const std::u16string childName = child ? child->NodeName() : std::u16string();
        if (!childName.empty() && childName[0] != u'#')
          seen.childElement = Utf8FromUtf16(childName);
      }
      // Every origin other than kBuiltInForEmpty is recorded as kText.
      check->keys[message.key] = message.origin == CMsgCatalogReport::Origin::kBuiltInForEmpty
                                     ? KeyUse::kEmpty
                                     : KeyUse::kText;
      // The key is listed only when it appears a second time, so a key given three times is listed
      // once.
      if (++timesGiven[message.key] == 2) check->repeatedKeys.push_back(message.key);
      // The culture's own text for this key is kept; a text that fell back to the built-in one
      // leaves it empty.
      if (message.key == "ErrVSTCreateLib") {
        check->createLibText =
            message.origin == CMsgCatalogReport::Origin::kCulture ? message.text : CString();
      }
    }
    check->messages.push_back(std::move(seen));
  }
  for (const std::string& key : BuiltInKeys()) {
    // try_emplace leaves keys already seen as they are and marks every other built-in key as
    // absent.
    check->keys.try_emplace(key, KeyUse::kAbsent);
  }
}

void CheckCulture(const platform::XmlNode& culture, long index, FileCheck* file) {
  CultureCheck check;
  check.index = index;
  const std::string tagName = Utf8FromUtf16(messagefile::kCultureTag);
  // The culture is paired with the index-th start tag named like the culture tag. When there is no
  // such tag, the position, attributes and nesting search are all skipped.
  const std::size_t tag = NthTagNamed(file->layout, tagName, index);
  if (tag < file->layout.tags.size()) {
    check.position = file->layout.tags[tag].position;
    check.attributes = file->layout.tags[tag].attributes;
  }
  std::u16string lcid = messagefile::GetAttributeText(culture, "LCID");
  check.lcidText = Utf8FromUtf16(lcid);
  check.lcid = messagefile::CultureLCID(culture);
  // Each character alone: ParseLCID tells which it takes for a 0 digit.
  for (char16_t c : lcid) {
    // Each character is narrowed and parsed on its own. Any character other than '0' that parses
    // to 0 is added to zeroDigits.
    CString one = platform::NarrowFromWide(std::u16string(1, c));
    if (c != u'0' && messagefile::ParseLCID(one) == 0)
      check.zeroDigits += Utf8FromUtf16(std::u16string(1, c));
  }
  std::u16string neutral;
  // hasNeutral records only that the attribute is present, even when it is empty; neutral holds
  // the reader's own verdict.
  check.hasNeutral = culture.GetAttribute(u"Neutral", &neutral);
  check.neutralText = Utf8FromUtf16(messagefile::GetAttributeText(culture, "Neutral"));
  check.neutral = messagefile::IsNeutralCulture(culture) != FALSE;
  std::u16string name;
  check.hasName = culture.GetAttribute(u"Name", &name);
  check.nameText = Utf8FromUtf16(name);
  CheckMessages(culture, file->layout, tag, &check);
  // A culture pasted into a message of another one.
  if (tag < file->layout.tags.size()) {
    // Walks up the parents until a tag has none, or until an ancestor is a culture tag. The tag
    // just below that ancestor names the message the culture sits in.
    for (std::size_t up = tag; file->layout.tags[up].hasParent;) {
      const std::size_t parent = file->layout.tags[up].parent;
      if (file->layout.tags[parent].name == tagName) {
        check.enclosingCulture = file->layout.tags[parent].ordinal;
        check.enclosingKey = file->layout.tags[up].name;
        break;
      }
      up = parent;
    }
  }
  file->cultures.push_back(std::move(check));
}

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened yields an empty string of bytes.
  std::ifstream in(platform::checker::LocalPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> BuiltInKeys() {
  std::vector<std::string> keys;
  ForEachBuiltInMessage([&](const BuiltInMessage& row) { keys.push_back(row.key); });
  return keys;
}

bool IsShownKey(const std::string& key) { return IsShownMessageKey(key.c_str()); }

FileCheck CheckFile(const std::string& role, const std::string& path) {
  FileCheck file;
  file.role = role;
  file.path = path;
  platform::XmlApi* reader = platform::GetServices().xml;
  std::unique_ptr<platform::XmlDocument> document =
      reader != nullptr ? reader->CreateDocument() : nullptr;
  // Without a document the result has only the error detail: read stays false and there is no
  // layout.
  if (!document) {
    file.error.detail = u"no XML reader could be created";
    return file;
  }
  document->SetAsync(false);
  file.read = document->Load(path.c_str());
  file.error = document->LastError();
  using Reason = platform::XmlLoadError::Reason;
  // A file that is read, or one whose bytes may tell why not.
  if (file.read || file.error.reason == Reason::kEncoding ||
      file.error.reason == Reason::kNotWellFormed) {
    const std::string bytes = ReadBytes(path);
    file.layout = ScanLayout(bytes);
    const FileLayout& layout = file.layout;
    const bool utf16 = layout.encoding.compare(0, 6, "UTF-16") == 0;
    const bool singleByte = platform::checker::IsSingleByteEncoding(layout.declaredEncoding);
    // A file cut inside a character says so itself; its bytes tell no encoding.
    if (!utf16 && !layout.endsInsideCharacter &&
        (!file.read ||
         (singleByte && layout.nonAscii && !layout.validUtf8 && layout.utf8Sequences == 0))) {
      // A UTF-8 byte-order mark is removed first, because BetterEncoding expects the bytes that
      // follow the mark.
      const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
      file.layout.bytesAre = BetterEncoding(bytes.substr(start), layout.declaredEncoding);
    }
  }
  // A file that was not read keeps its layout and error but has no cultures.
  if (!file.read) return file;

  messagefile::NodeListPtr cultures = messagefile::ListCultures(*document);
  const long count = cultures ? cultures->Length() : 0;
  for (long i = 0; i < count; ++i) {
    messagefile::NodePtr culture = cultures->Item(i);
    if (culture) CheckCulture(*culture, i, &file);
  }
  // Every start tag is scanned, including tags outside any culture.
  for (const StartTag& tag : file.layout.tags) {
    if (LooksLikeCulture(tag.name))
      file.nearCultures.push_back(NearCulture{tag.name, tag.position});
  }
  return file;
}

}  // namespace msgcheck
