// The message catalog: its map of texts, and its members of the message file
// format, each made of the functions of MessageFileReading with the inputs
// that the program's boxes have: the paths the settings name and the user's
// default locale identifier.
#include "messages/MsgCatalog.h"

#include "messages/MessageFileReading.h"
#include "messages/MsgCatalogReport.h"
#include "settings/RegSettings.h"
#include "platform/Services.h"

// A box's inputs: the neutral message file's path composed into the path
// slot, the user's identifier from the system.
class CMsgCatalog::SettingsInputs : public messagefile::Inputs {
 public:
  explicit SettingsInputs(CMsgCatalog& catalog) : m_catalog(catalog) {}
  LPCSTR NeutralFilePath() override { return m_catalog.GetMessageFilePath(TRUE); }
  std::uint32_t UserLCID() override { return platform::GetServices().locale->GetUserDefaultLCID(); }

 private:
  CMsgCatalog& m_catalog;
};

class CMsgCatalog::MapTarget : public messagefile::TextTarget {
 public:
  explicit MapTarget(CMsgCatalog& catalog) : m_catalog(catalog) {}
  void SetText(LPCSTR pszKey, LPCSTR pszText) override { m_catalog.SetText(pszKey, pszText); }
  BOOL Lookup(LPCSTR pszKey, CString& strText) const override {
    return m_catalog.Lookup(pszKey, strText);
  }

 private:
  CMsgCatalog& m_catalog;
};

CMsgCatalog::CMsgCatalog() { m_szPath[0] = '\0'; }

CMsgCatalog::~CMsgCatalog() { m_map.clear(); }

int CMsgCatalog::Load(LPCSTR pszPath) {
  // Every path of one box reads the settings from one reading of the store.
  CRegSettings::Reads reads;
  if (pszPath == nullptr) pszPath = GetMessageFilePath(FALSE);
  SettingsInputs inputs(*this);
  MapTarget target(*this);
  return messagefile::Load(target, pszPath, inputs, m_pReport);
}

CMsgCatalog::DocumentPtr CMsgCatalog::LoadDocument(LPCSTR pszPath) {
  SettingsInputs inputs(*this);
  return messagefile::LoadDocument(pszPath, inputs, m_pReport);
}

CMsgCatalog::NodeListPtr CMsgCatalog::SelectCulture(platform::XmlDocument& document) {
  SettingsInputs inputs(*this);
  return messagefile::SelectCulture(document, inputs, m_pReport);
}

CMsgCatalog::NodeListPtr CMsgCatalog::GetNeutralFileCulture() {
  SettingsInputs inputs(*this);
  return messagefile::GetNeutralFileCulture(inputs, m_pReport);
}

std::uint32_t CMsgCatalog::ParseLCID(const CString& strLCID) {
  return messagefile::ParseLCID(strLCID);
}

LPCSTR CMsgCatalog::GetMessageFilePath(BOOL bNeutral) {
  m_szPath[0] = '\0';
  CRegSettings settings;
  settings.ComposeMessageFilePath(bNeutral, m_szPath, sizeof m_szPath,
                                  CRegSettings::SettingsIn64BitView());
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
  MapTarget target(*this);
  messagefile::FillFromBuiltIn(target);
  return TRUE;
}

BOOL CMsgCatalog::GetBuiltInText(LPCSTR pszKey, CString& strText) const {
  return messagefile::GetBuiltInText(pszKey, strText);
}
