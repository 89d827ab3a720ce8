// The algorithms of the message file format, in the order a load runs them:
// the file is read (LoadDocument), one culture is chosen (SelectCulture,
// ChooseCulture, GetNeutralFileCulture), and its messages are copied, the
// built-in table completing whatever the culture left out (CopyMessages).
#include "messages/MessageFileReading.h"

#include "messages/BuiltInMessages.h"
#include "platform/AsciiCase.h"
#include "settings/RunTrail.h"

namespace messagefile {
namespace {

// The message list of a culture whose child nodes the parser does not
// deliver: the culture still counts, with no messages.
class EmptyNodeList : public platform::XmlNodeList {
 public:
  long Length() const override { return 0; }
  std::unique_ptr<platform::XmlNode> Item(long) const override { return nullptr; }
};

// Only ASCII letters fold; "true" has no others.
bool EqualsIgnoringCase(const CString& text, const char* expected) {
  std::size_t i = 0;
  for (; expected[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    if (platform::AsciiLower(text[i]) != expected[i]) return false;
  }
  return i == text.size();
}

bool LoadReported(platform::XmlDocument& document, LPCSTR pszPath, CMsgCatalogReport* report) {
  const bool read = document.Load(pszPath);
  if (report != nullptr) report->FileRead(pszPath, read ? TRUE : FALSE, document.LastError());
  // An empty path is a setting that is missing, which the settings noted.
  if (!read && pszPath != nullptr && *pszPath != '\0') {
    trail::NoteMessageFileUnread(pszPath, document.LastError());
  }
  return read;
}

void FillWhollyFromBuiltIn(TextTarget& target, CMsgCatalogReport* report) {
  FillFromBuiltIn(target);
  if (report == nullptr) return;
  ForEachBuiltInMessage([report](const BuiltInMessage& row) {
    report->TextSet(row.key, CMsgCatalogReport::Origin::kBuiltInWhole);
  });
}

}  // namespace

int Load(TextTarget& target, LPCSTR pszPath, Inputs& inputs, CMsgCatalogReport* report) {
  DocumentPtr document = LoadDocument(pszPath, inputs, report);
  if (!document) {
    FillWhollyFromBuiltIn(target, report);
    return 0;
  }
  NodeListPtr messages = SelectCulture(*document, inputs, report);
  if (!messages) {
    FillWhollyFromBuiltIn(target, report);
    return 0;
  }
  CopyMessages(target, *messages, report);
  return 0;
}

DocumentPtr LoadDocument(LPCSTR pszPath, Inputs& inputs, CMsgCatalogReport* report) {
  platform::XmlApi* parser = platform::GetServices().xml;
  if (parser == nullptr) return nullptr;
  DocumentPtr document = parser->CreateDocument();
  if (!document) return nullptr;
  document->SetAsync(false);
  if (LoadReported(*document, pszPath, report)) return document;
  // Whatever failed, even the neutral message file itself: it is tried (again) by contract.
  if (LoadReported(*document, inputs.NeutralFilePath(), report)) return document;
  return nullptr;
}

NodeListPtr SelectCulture(platform::XmlDocument& document, Inputs& inputs,
                          CMsgCatalogReport* report) {
  NodeListPtr cultures = ListCultures(document);
  if (!cultures) return nullptr;
  CultureChoice chosen = ChooseCulture(*cultures, inputs.UserLCID());
  if (chosen.culture) {
    if (report != nullptr) report->CultureChosen(chosen.choice, chosen.index);
    return MessagesOf(*chosen.culture);
  }
  return GetNeutralFileCulture(inputs, report);
}

CultureChoice ChooseCulture(const platform::XmlNodeList& cultures, std::uint32_t userLCID) {
  // Only the chosen culture's messages are listed: a file may hold
  // thousands of cultures.
  CultureChoice neutral;
  neutral.choice = CMsgCatalogReport::Choice::kNeutralMark;
  const long count = cultures.Length();
  for (long i = 0; i < count; ++i) {
    NodePtr culture = cultures.Item(i);
    if (!culture) continue;
    if (CultureLCID(*culture) == userLCID) {
      CultureChoice match;
      match.culture = std::move(culture);
      match.index = i;
      return match;
    }
    if (IsNeutralCulture(*culture)) {
      neutral.culture = std::move(culture);
      neutral.index = i;
    }
  }
  return neutral;
}

NodeListPtr GetNeutralFileCulture(Inputs& inputs, CMsgCatalogReport* report) {
  // Loaded anew by contract, also when the caller's document is this file.
  DocumentPtr document = LoadDocument(inputs.NeutralFilePath(), inputs, report);
  if (!document) return nullptr;
  NodeListPtr cultures = ListCultures(*document);
  if (!cultures || cultures->Length() <= 0) return nullptr;
  NodePtr first = cultures->Item(0);
  if (!first) return nullptr;
  if (report != nullptr) report->CultureChosen(CMsgCatalogReport::Choice::kNeutralFileFirst, 0);
  // The list keeps the document alive after this one goes.
  return MessagesOf(*first);
}

NodeListPtr ListCultures(platform::XmlDocument& document) {
  return document.GetElementsByTagName(kCultureTag);
}

NodeListPtr MessagesOf(const platform::XmlNode& culture) {
  NodeListPtr messages = culture.ChildNodes();
  if (!messages) messages = std::make_unique<EmptyNodeList>();
  return messages;
}

std::u16string GetAttributeText(const platform::XmlNode& node, LPCSTR pszName) {
  std::u16string text;
  if (pszName == nullptr) return text;
  // Attribute names are ASCII, the same in every code page.
  std::u16string name;
  for (const char* p = pszName; *p != '\0'; ++p) {
    name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  }
  std::u16string value;
  if (node.GetAttribute(name, &value)) text = value;
  return text;
}

std::uint32_t ParseLCID(const CString& strLCID) {
  // One hexadecimal digit per character, any other character a 0 digit in
  // its place. Unsigned arithmetic wraps, so a text of more than eight
  // characters keeps the value of its last eight.
  std::uint32_t value = 0;
  for (char c : strLCID) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    value = value * 16u + digit;
  }
  return value;
}

std::uint32_t CultureLCID(const platform::XmlNode& culture) {
  return ParseLCID(platform::NarrowFromWide(GetAttributeText(culture, "LCID")));
}

BOOL IsNeutralMark(const CString& strNeutral) {
  return EqualsIgnoringCase(strNeutral, "true") ? TRUE : FALSE;
}

BOOL IsNeutralCulture(const platform::XmlNode& culture) {
  return IsNeutralMark(platform::NarrowFromWide(GetAttributeText(culture, "Neutral")));
}

Message ReadMessage(const platform::XmlNode& message) {
  Message read;
  read.key = platform::NarrowFromWide(message.NodeName());
  read.text = platform::NarrowFromWide(message.TextContent());
  if (read.text.empty() && GetBuiltInText(read.key.c_str(), read.text)) {
    read.origin = CMsgCatalogReport::Origin::kBuiltInForEmpty;
  }
  return read;
}

void CopyMessages(TextTarget& target, const platform::XmlNodeList& messages,
                  CMsgCatalogReport* report) {
  const long count = messages.Length();
  for (long i = 0; i < count; ++i) {
    NodePtr node = messages.Item(i);
    if (!node) continue;
    Message message = ReadMessage(*node);
    target.SetText(message.key.c_str(), message.text.c_str());
    if (report != nullptr) report->TextSet(message.key.c_str(), message.origin);
  }

  ForEachBuiltInMessage([&](const BuiltInMessage& row) {
    CString existing;
    if (target.Lookup(row.key, existing)) return;
    CString text;
    GetBuiltInText(row.key, text);
    target.SetText(row.key, text.c_str());
    if (report != nullptr) report->TextSet(row.key, CMsgCatalogReport::Origin::kBuiltInForAbsent);
  });
}

void FillFromBuiltIn(TextTarget& target) {
  ForEachBuiltInMessage([&target](const BuiltInMessage& row) {
    CString text = platform::LoadStringA(static_cast<unsigned>(row.stringId));
    target.SetText(row.key, text.c_str());
  });
}

BOOL GetBuiltInText(LPCSTR pszKey, CString& strText) {
  if (pszKey == nullptr) return FALSE;
  // The first row with the key wins.
  const BuiltInMessage* found = nullptr;
  ForEachBuiltInMessage([&found, pszKey](const BuiltInMessage& row) {
    if (found == nullptr && CString(row.key) == pszKey) found = &row;
  });
  if (found == nullptr) return FALSE;
  strText = platform::LoadStringA(static_cast<unsigned>(found->stringId));
  return TRUE;
}

}  // namespace messagefile
