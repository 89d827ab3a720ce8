// How a message file is read: which elements are cultures, how an LCID and
// the Neutral mark read, which culture a user gets and where each text comes
// from. The catalog's members (Load, LoadDocument, SelectCulture,
// GetNeutralFileCulture, ParseLCID) are made of these functions, and the
// checker of message files calls the same ones with its own inputs, so that
// the format has one reader.
#ifndef TELLAN_MESSAGES_MESSAGEFILEREADING_H
#define TELLAN_MESSAGES_MESSAGEFILEREADING_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/afx.h"
#include "messages/MsgCatalogReport.h"
#include "platform/Services.h"

namespace messagefile {

using DocumentPtr = std::unique_ptr<platform::XmlDocument>;
using NodePtr = std::unique_ptr<platform::XmlNode>;
using NodeListPtr = std::unique_ptr<platform::XmlNodeList>;

constexpr char16_t kCultureTag[] = u"Culture";

// What a load needs from outside the files, asked for only when the
// algorithm needs it and in its order: the neutral message file's path
// after a failed load, the user's identifier once a document is read.
class Inputs {
 public:
  virtual ~Inputs() = default;
  virtual LPCSTR NeutralFilePath() = 0;
  virtual std::uint32_t UserLCID() = 0;
};

// Where the texts of a load go: the catalog's map, or a checker's copy.
class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual void SetText(LPCSTR pszKey, LPCSTR pszText) = 0;
  virtual BOOL Lookup(LPCSTR pszKey, CString& strText) const = 0;
};

// The catalog's Load on target: 0 always. pszPath is the message file.
int Load(TextTarget& target, LPCSTR pszPath, Inputs& inputs, CMsgCatalogReport* report);

// The document of pszPath, else of the neutral message file; null when
// neither loads or no parser can be created.
DocumentPtr LoadDocument(LPCSTR pszPath, Inputs& inputs, CMsgCatalogReport* report);

// The message list of the culture a user gets from document, else of the
// first culture of the neutral message file.
NodeListPtr SelectCulture(platform::XmlDocument& document, Inputs& inputs,
                          CMsgCatalogReport* report);
NodeListPtr GetNeutralFileCulture(Inputs& inputs, CMsgCatalogReport* report);

// The culture a user of userLCID gets among a document's cultures: the first
// with that LCID, else the last marked Neutral; index -1 when neither.
struct CultureChoice {
  NodePtr culture;
  long index = -1;
  CMsgCatalogReport::Choice choice = CMsgCatalogReport::Choice::kUserLCID;
};
CultureChoice ChooseCulture(const platform::XmlNodeList& cultures, std::uint32_t userLCID);

// Every element that is a culture, in document order; null when the parser
// fails to list them.
NodeListPtr ListCultures(platform::XmlDocument& document);
// A culture's messages; an empty list when the parser delivers none.
NodeListPtr MessagesOf(const platform::XmlNode& culture);

std::u16string GetAttributeText(const platform::XmlNode& node, LPCSTR pszName);
std::uint32_t ParseLCID(const CString& strLCID);
// The LCID attribute as ParseLCID reads it.
std::uint32_t CultureLCID(const platform::XmlNode& culture);
// Whether a Neutral attribute's text marks its culture.
BOOL IsNeutralMark(const CString& strNeutral);
BOOL IsNeutralCulture(const platform::XmlNode& culture);

// One message of a culture as the catalog takes it: its key, its text and
// where the text comes from (an empty text asks for the built-in one; a key
// outside the built-in table keeps its empty text).
struct Message {
  CString key;
  CString text;
  CMsgCatalogReport::Origin origin = CMsgCatalogReport::Origin::kCulture;
};
Message ReadMessage(const platform::XmlNode& message);

// Load's last steps: the messages in order, then the built-in text of every
// key they left without an entry.
void CopyMessages(TextTarget& target, const platform::XmlNodeList& messages,
                  CMsgCatalogReport* report);

// Every key of the built-in table with its built-in text.
void FillFromBuiltIn(TextTarget& target);
// The built-in text of a key of the built-in table; FALSE for any other key.
BOOL GetBuiltInText(LPCSTR pszKey, CString& strText);

}  // namespace messagefile

#endif
