// A message catalog: the texts of one message box, by message key, and the
// path slot of the message file that filled it.
#ifndef TELLAN_MESSAGES_MSGCATALOG_H
#define TELLAN_MESSAGES_MSGCATALOG_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/afx.h"

namespace platform {
class XmlDocument;
class XmlNodeList;
}  // namespace platform
class CMsgCatalogReport;

class CMsgCatalog {
 public:
  static constexpr int kPathSize = MAX_PATH;

  CMsgCatalog();
  ~CMsgCatalog();
  CMsgCatalog(const CMsgCatalog&) = delete;
  CMsgCatalog& operator=(const CMsgCatalog&) = delete;

  // Fills the catalog from the message file at pszPath (null: the one the
  // settings name), completed from the built-in table. Always 0.
  int Load(LPCSTR pszPath);
  // Composes the path of the message file (FALSE) or of the neutral message
  // file (TRUE) into the path slot; empty when it cannot be composed.
  LPCSTR GetMessageFilePath(BOOL bNeutral);
  static std::uint32_t ParseLCID(const CString& strLCID);
  // Told of the decisions of the next Load; null for none.
  void SetReport(CMsgCatalogReport* pReport) { m_pReport = pReport; }

  CString GetText(LPCSTR pszKey) const;
  void SetText(LPCSTR pszKey, LPCSTR pszText);
  BOOL FillFromBuiltIn();
  BOOL GetBuiltInText(LPCSTR pszKey, CString& strText) const;
  // The map's own look-up: TRUE when the key has an entry.
  BOOL Lookup(LPCSTR pszKey, CString& strText) const;

  char m_szPath[kPathSize];

 private:
  using DocumentPtr = std::unique_ptr<platform::XmlDocument>;
  using NodeListPtr = std::unique_ptr<platform::XmlNodeList>;

  class SettingsInputs;
  class MapTarget;

  DocumentPtr LoadDocument(LPCSTR pszPath);
  NodeListPtr SelectCulture(platform::XmlDocument& document);
  NodeListPtr GetNeutralFileCulture();

  std::unordered_map<CString, CString> m_map;
  CMsgCatalogReport* m_pReport = nullptr;
};

#endif
