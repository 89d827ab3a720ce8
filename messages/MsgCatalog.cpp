// The message catalog, member by member in the order a box calls them: the
// file is read (Load, LoadDocument), one culture is chosen (SelectCulture,
// GetNeutralFileCulture, with GetAttributeText and ParseLCID), its path is
// found in the settings (GetMessageFilePath), and the built-in table
// completes whatever the file left out.
#include "messages/MsgCatalog.h"

#include "messages/BuiltInMessages.h"
#include "messages/MsgCatalogReport.h"
#include "messages/RegSettings.h"
#include "platform/AsciiCase.h"
#include "platform/Services.h"

namespace {

// The message list of a culture whose child nodes the parser does not
// deliver: the culture still counts, with no messages.
class EmptyNodeList : public platform::XmlNodeList {
 public:
  long Length() const override { return 0; }
  std::unique_ptr<platform::XmlNode> Item(long) const override { return nullptr; }
};

std::unique_ptr<platform::XmlNodeList> MessagesOf(const platform::XmlNode& culture) {
  std::unique_ptr<platform::XmlNodeList> messages = culture.ChildNodes();
  if (!messages) messages = std::make_unique<EmptyNodeList>();
  return messages;
}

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
  return read;
}

}  // namespace

CMsgCatalog::CMsgCatalog() { m_szPath[0] = '\0'; }

CMsgCatalog::~CMsgCatalog() { m_map.clear(); }

int CMsgCatalog::Load(LPCSTR pszPath) {
  // Every path of one box reads the settings from one reading of the store.
  platform::SettingsReads reads;
  if (pszPath == nullptr) pszPath = GetMessageFilePath(FALSE);

  DocumentPtr document = LoadDocument(pszPath);
  if (!document) {
    FillWhollyFromBuiltIn();
    return 0;
  }
  NodeListPtr messages = SelectCulture(*document);
  if (!messages) {
    FillWhollyFromBuiltIn();
    return 0;
  }
  CopyMessages(*messages);
  return 0;
}

void CMsgCatalog::CopyMessages(const platform::XmlNodeList& messages) {
  const long count = messages.Length();
  for (long i = 0; i < count; ++i) {
    std::unique_ptr<platform::XmlNode> message = messages.Item(i);
    if (!message) continue;
    CString key = platform::NarrowFromWide(message->NodeName());
    CString text = platform::NarrowFromWide(message->TextContent());
    CMsgCatalogReport::Origin origin = CMsgCatalogReport::Origin::kCulture;
    if (text.empty()) {
      // An empty message asks for the built-in text; a key outside the
      // table keeps its empty text.
      if (GetBuiltInText(key.c_str(), text)) origin = CMsgCatalogReport::Origin::kBuiltInForEmpty;
    }
    SetText(key.c_str(), text.c_str());
    if (m_pReport != nullptr) m_pReport->TextSet(key.c_str(), origin);
  }

  ForEachBuiltInMessage([this](const BuiltInMessage& row) {
    CString existing;
    if (Lookup(row.key, existing)) return;
    CString text;
    GetBuiltInText(row.key, text);
    SetText(row.key, text.c_str());
    if (m_pReport != nullptr) {
      m_pReport->TextSet(row.key, CMsgCatalogReport::Origin::kBuiltInForAbsent);
    }
  });
}

void CMsgCatalog::FillWhollyFromBuiltIn() {
  FillFromBuiltIn();
  if (m_pReport == nullptr) return;
  ForEachBuiltInMessage([this](const BuiltInMessage& row) {
    m_pReport->TextSet(row.key, CMsgCatalogReport::Origin::kBuiltInWhole);
  });
}

CMsgCatalog::DocumentPtr CMsgCatalog::LoadDocument(LPCSTR pszPath) {
  platform::XmlApi* parser = platform::GetServices().xml;
  if (parser == nullptr) return nullptr;
  DocumentPtr document = parser->CreateDocument();
  if (!document) return nullptr;
  document->SetAsync(false);
  if (LoadReported(*document, pszPath, m_pReport)) return document;
  // Whatever failed, even the neutral message file itself: it is tried (again) by contract.
  if (LoadReported(*document, GetMessageFilePath(TRUE), m_pReport)) return document;
  return nullptr;
}

CMsgCatalog::NodeListPtr CMsgCatalog::SelectCulture(platform::XmlDocument& document) {
  NodeListPtr cultures = document.GetElementsByTagName(kCultureTag);
  if (!cultures) return nullptr;
  const std::uint32_t userLCID = platform::GetServices().locale->GetUserDefaultLCID();

  // Only the chosen culture's messages are listed: a file may hold
  // thousands of cultures.
  std::unique_ptr<platform::XmlNode> neutralCandidate;
  long neutralIndex = -1;
  const long count = cultures->Length();
  for (long i = 0; i < count; ++i) {
    std::unique_ptr<platform::XmlNode> culture = cultures->Item(i);
    if (!culture) continue;
    CString lcid = platform::NarrowFromWide(GetAttributeText(*culture, "LCID"));
    if (ParseLCID(lcid) == userLCID) {
      if (m_pReport != nullptr) m_pReport->CultureChosen(CMsgCatalogReport::Choice::kUserLCID, i);
      return MessagesOf(*culture);
    }
    CString neutral = platform::NarrowFromWide(GetAttributeText(*culture, "Neutral"));
    if (IsNeutralMark(neutral)) {
      neutralCandidate = std::move(culture);
      neutralIndex = i;
    }
  }
  if (neutralCandidate) {
    if (m_pReport != nullptr) {
      m_pReport->CultureChosen(CMsgCatalogReport::Choice::kNeutralMark, neutralIndex);
    }
    return MessagesOf(*neutralCandidate);
  }
  return GetNeutralFileCulture();
}

CMsgCatalog::NodeListPtr CMsgCatalog::GetNeutralFileCulture() {
  // Loaded anew by contract, also when the caller's document is this file.
  DocumentPtr document = LoadDocument(GetMessageFilePath(TRUE));
  if (!document) return nullptr;
  NodeListPtr cultures = document->GetElementsByTagName(kCultureTag);
  if (!cultures || cultures->Length() <= 0) return nullptr;
  std::unique_ptr<platform::XmlNode> first = cultures->Item(0);
  if (!first) return nullptr;
  if (m_pReport != nullptr) {
    m_pReport->CultureChosen(CMsgCatalogReport::Choice::kNeutralFileFirst, 0);
  }
  // The list keeps the document alive after this one goes.
  return MessagesOf(*first);
}

std::u16string CMsgCatalog::GetAttributeText(const platform::XmlNode& node, LPCSTR pszName) {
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

BOOL CMsgCatalog::IsNeutralMark(const CString& strNeutral) {
  return EqualsIgnoringCase(strNeutral, "true") ? TRUE : FALSE;
}

std::uint32_t CMsgCatalog::ParseLCID(const CString& strLCID) {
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

LPCSTR CMsgCatalog::GetMessageFilePath(BOOL bNeutral) {
  m_szPath[0] = '\0';
  // A 32-bit process on 64-bit Windows finds the product's settings in the
  // 64-bit view.
  BOOL b64BitView = platform::GetServices().process->RunsUnderWow64() ? TRUE : FALSE;
  CRegSettings settings;
  settings.ComposeMessageFilePath(bNeutral, m_szPath, sizeof m_szPath, b64BitView);
  return m_szPath;
}

CString CMsgCatalog::GetText(LPCSTR pszKey) const {
  CString text;
  Lookup(pszKey, text);
  return text;
}

BOOL CMsgCatalog::Lookup(LPCSTR pszKey, CString& strText) const {
  auto it = m_map.find(pszKey != nullptr ? pszKey : "");
  if (it == m_map.end()) return FALSE;
  strText = it->second;
  return TRUE;
}

void CMsgCatalog::SetText(LPCSTR pszKey, LPCSTR pszText) {
  m_map[pszKey != nullptr ? pszKey : ""] = pszText != nullptr ? pszText : "";
}

BOOL CMsgCatalog::FillFromBuiltIn() {
  ForEachBuiltInMessage([this](const BuiltInMessage& row) {
    CString text = platform::LoadStringA(static_cast<unsigned>(row.stringId));
    SetText(row.key, text.c_str());
  });
  return TRUE;
}

BOOL CMsgCatalog::GetBuiltInText(LPCSTR pszKey, CString& strText) const {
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
