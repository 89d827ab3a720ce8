// What a message catalog decides while it loads, told as it decides it. The
// program's boxes set no report and behave alike either way; the checker of
// message files (msgcheck/) listens, so that it says what a box would show
// from the catalog's own decisions rather than from a second reading of them.
#ifndef TELLAN_MESSAGES_MSGCATALOGREPORT_H
#define TELLAN_MESSAGES_MSGCATALOGREPORT_H

#include "framework/afx.h"
#include "platform/Services.h"

class CMsgCatalogReport {
 public:
  // How the culture whose messages fill the catalog was chosen.
  enum class Choice {
    kUserLCID,          // the first culture whose LCID is the user's
    kNeutralMark,       // the last culture marked Neutral
    kNeutralFileFirst,  // the first culture of the neutral message file
  };
  // Where the text of a key came from.
  enum class Origin {
    kCulture,           // the culture's own text
    kBuiltInForEmpty,   // the culture's element is empty: the built-in text
    kBuiltInForAbsent,  // the culture has no such element: the built-in text
    kBuiltInWhole,      // no file or culture could be used at all
  };

  virtual ~CMsgCatalogReport() = default;
  // A file was given to the reader; error says why it was not read.
  virtual void FileRead(LPCSTR pszPath, BOOL bRead, const platform::XmlLoadError& error) = 0;
  // nIndex counts the Culture elements of the document last read, from 0.
  virtual void CultureChosen(Choice choice, long nIndex) = 0;
  // The text a key got, in the order the catalog sets them.
  virtual void TextSet(LPCSTR pszKey, Origin origin) = 0;
};

#endif
