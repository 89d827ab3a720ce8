#include "msgcheck/FileCheck.h"

#include <memory>

#include "messages/BuiltInMessages.h"
#include "messages/MsgCatalog.h"
#include "messages/MsgCatalogReport.h"
#include "msgcheck/SystemSide.h"
#include "msgcheck/Text.h"

namespace msgcheck {
namespace {

// A culture whose child nodes the reader does not deliver has no messages,
// as for the catalog.
class NoMessages : public platform::XmlNodeList {
 public:
  long Length() const override { return 0; }
  std::unique_ptr<platform::XmlNode> Item(long) const override { return nullptr; }
};

// The texts a culture's messages set in a catalog, in order.
class TextsSet : public CMsgCatalogReport {
 public:
  void FileRead(LPCSTR, BOOL, const platform::XmlLoadError&) override {}
  void CultureChosen(Choice, long) override {}
  void TextSet(LPCSTR pszKey, Origin origin) override { sets.emplace_back(pszKey, origin); }

  std::vector<std::pair<std::string, Origin>> sets;
};

bool IsBuiltInKey(const std::string& key) {
  bool found = false;
  ForEachBuiltInMessage([&](const BuiltInMessage& row) { found = found || key == row.key; });
  return found;
}

void CheckMessages(const platform::XmlNode& culture, CultureCheck* check) {
  std::unique_ptr<platform::XmlNodeList> messages = culture.ChildNodes();
  NoMessages none;
  CMsgCatalog catalog;
  TextsSet texts;
  catalog.SetReport(&texts);
  catalog.CopyMessages(messages ? *messages : static_cast<const platform::XmlNodeList&>(none));

  std::map<std::string, int> timesGiven;
  for (const auto& set : texts.sets) {
    const std::string& key = set.first;
    if (IsBuiltInKey(key)) {
      KeyUse use = KeyUse::kText;
      if (set.second == CMsgCatalogReport::Origin::kBuiltInForEmpty) use = KeyUse::kEmpty;
      if (set.second == CMsgCatalogReport::Origin::kBuiltInForAbsent) use = KeyUse::kAbsent;
      check->keys[key] = use;
      if (use != KeyUse::kAbsent && ++timesGiven[key] == 2) check->repeatedKeys.push_back(key);
    } else if (!key.empty() && key[0] != '#') {
      // Nodes that are not elements carry DOM names that begin with '#'.
      check->otherElements.push_back(Utf8FromNarrow(key));
    }
  }
  auto createLib = check->keys.find("ErrVSTCreateLib");
  if (createLib != check->keys.end() && createLib->second == KeyUse::kText) {
    check->createLibText = catalog.GetText("ErrVSTCreateLib");
  }
}

}  // namespace

std::vector<std::string> BuiltInKeys() {
  std::vector<std::string> keys;
  ForEachBuiltInMessage([&](const BuiltInMessage& row) { keys.push_back(row.key); });
  return keys;
}

FileCheck CheckFile(const std::string& role, const std::string& path) {
  FileCheck file;
  file.role = role;
  file.path = path;
  platform::XmlApi* reader = platform::GetServices().xml;
  std::unique_ptr<platform::XmlDocument> document =
      reader != nullptr ? reader->CreateDocument() : nullptr;
  if (!document) {
    file.error.detail = u"no XML reader could be created";
    return file;
  }
  document->SetAsync(false);
  file.read = document->Load(path.c_str());
  file.error = document->LastError();
  if (!file.read) return file;

  std::unique_ptr<platform::XmlNodeList> cultures =
      document->GetElementsByTagName(CMsgCatalog::kCultureTag);
  const long count = cultures ? cultures->Length() : 0;
  for (long i = 0; i < count; ++i) {
    std::unique_ptr<platform::XmlNode> culture = cultures->Item(i);
    if (!culture) continue;
    CultureCheck check;
    check.index = i;
    std::u16string lcid = CMsgCatalog::GetAttributeText(*culture, "LCID");
    check.lcidText = Utf8FromUtf16(lcid);
    CString narrowLcid = platform::NarrowFromWide(lcid);
    check.lcid = CMsgCatalog::ParseLCID(narrowLcid);
    // Each character alone: ParseLCID tells which it takes for a 0 digit.
    for (char16_t c : lcid) {
      CString one = platform::NarrowFromWide(std::u16string(1, c));
      if (c != u'0' && CMsgCatalog::ParseLCID(one) == 0)
        check.zeroDigits += Utf8FromUtf16(std::u16string(1, c));
    }
    std::u16string neutral;
    check.hasNeutral = culture->GetAttribute(u"Neutral", &neutral);
    std::u16string mark = CMsgCatalog::GetAttributeText(*culture, "Neutral");
    check.neutralText = Utf8FromUtf16(mark);
    check.neutral = CMsgCatalog::IsNeutralMark(platform::NarrowFromWide(mark)) != FALSE;
    CheckMessages(*culture, &check);
    file.cultures.push_back(std::move(check));
  }
  return file;
}

}  // namespace msgcheck
