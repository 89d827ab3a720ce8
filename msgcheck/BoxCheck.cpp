#include "msgcheck/BoxCheck.h"

#include "messages/MsgCatalog.h"
#include "msgcheck/FileCheck.h"
#include "platform/Services.h"

namespace msgcheck {
namespace {

class Decisions : public CMsgCatalogReport {
 public:
  explicit Decisions(BoxCheck* box) : m_box(box) {}

  void FileRead(LPCSTR pszPath, BOOL bRead, const platform::XmlLoadError&) override {
    msgcheck::FileRead read;
    read.path = pszPath != nullptr ? pszPath : "";
    read.read = bRead != FALSE;
    if (read.read) m_lastRead = read.path;
    m_box->reads.push_back(read);
  }

  // The chosen culture is always one of the document read last.
  void CultureChosen(Choice choice, long nIndex) override {
    m_box->cultureChosen = true;
    m_box->choice = choice;
    m_box->cultureIndex = nIndex;
    m_box->culturePath = m_lastRead;
  }

  void TextSet(LPCSTR pszKey, Origin origin) override { m_box->origins[pszKey] = origin; }

 private:
  BoxCheck* m_box;
  std::string m_lastRead;
};

}  // namespace

BoxCheck CheckBox(const char* messagePath) {
  BoxCheck box;
  box.lcid = platform::GetServices().locale->GetUserDefaultLCID();
  Decisions decisions(&box);
  CMsgCatalog catalog;
  catalog.SetReport(&decisions);
  catalog.Load(messagePath);
  for (const std::string& key : BuiltInKeys()) box.texts[key] = catalog.GetText(key.c_str());
  return box;
}

}  // namespace msgcheck
