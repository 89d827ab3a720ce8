/*
 * Runs the message-file loading code that boxes use, but with a given neutral path and LCID in
 * place of the settings and the system. Texts collects every text set during the load, and
 * Decisions records the files read, the culture chosen and each key's origin into the BoxCheck.
 * CheckBox then keeps only the texts of the built-in keys.
 */
#include "msgcheck/BoxCheck.h"

#include "messages/MessageFileReading.h"
#include "msgcheck/FileCheck.h"

namespace msgcheck {
namespace {

class GivenInputs : public messagefile::Inputs {
 public:
  GivenInputs(const std::string& neutralPath, std::uint32_t lcid)
      : m_neutralPath(neutralPath), m_lcid(lcid) {}
  LPCSTR NeutralFilePath() override { return m_neutralPath.c_str(); }
  std::uint32_t UserLCID() override { return m_lcid; }

 private:
  std::string m_neutralPath;
  std::uint32_t m_lcid;
};

class Texts : public messagefile::TextTarget {
 public:
  // A later text for the same key replaces the earlier one.
  void SetText(LPCSTR pszKey, LPCSTR pszText) override { m_texts[pszKey] = pszText; }
  BOOL Lookup(LPCSTR pszKey, CString& strText) const override {
    auto it = m_texts.find(pszKey);
    if (it == m_texts.end()) return FALSE;
    strText = it->second;
    return TRUE;
  }
  const std::map<std::string, std::string>& All() const { return m_texts; }

 private:
  std::map<std::string, std::string> m_texts;
};

class Decisions : public CMsgCatalogReport {
 public:
  explicit Decisions(BoxCheck* box) : m_box(box) {}

  void FileRead(LPCSTR pszPath, BOOL bRead, const platform::XmlLoadError&) override {
    msgcheck::FileRead read;
    read.path = pszPath != nullptr ? pszPath : "";
    read.read = bRead != FALSE;
    // Only a file that was actually read becomes the last read one, so culturePath never names a
    // file the reader refused.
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

  // Origins are recorded by key, so a key set twice keeps the origin it was given last.
  void TextSet(LPCSTR pszKey, Origin origin) override { m_box->origins[pszKey] = origin; }

 private:
  BoxCheck* m_box;
  std::string m_lastRead;
};

}  // namespace

BoxCheck CheckBox(const std::string& messagePath, const std::string& neutralPath,
                  std::uint32_t lcid) {
  BoxCheck box;
  box.lcid = lcid;
  Decisions decisions(&box);
  GivenInputs inputs(neutralPath, lcid);
  Texts texts;
  messagefile::Load(texts, messagePath.c_str(), inputs, &decisions);
  for (const std::string& key : BuiltInKeys()) {
    auto it = texts.All().find(key);
    // A built-in key the load never set gets an empty string, so texts holds exactly one entry for
    // each built-in key.
    box.texts[key] = it != texts.All().end() ? it->second : std::string();
  }
  return box;
}

}  // namespace msgcheck
