// What a box shows a user: a message catalog loaded as every box loads one,
// with a report of its decisions.
#ifndef TELLAN_MSGCHECK_BOXCHECK_H
#define TELLAN_MSGCHECK_BOXCHECK_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "messages/MsgCatalogReport.h"

namespace msgcheck {

struct FileRead {
  std::string path;
  bool read = false;
};

struct BoxCheck {
  std::uint32_t lcid = 0;
  std::vector<FileRead> reads;  // every file the catalog gave its reader, in order
  bool cultureChosen = false;
  CMsgCatalogReport::Choice choice = CMsgCatalogReport::Choice::kUserLCID;
  long cultureIndex = 0;
  std::string culturePath;                                   // the file of the chosen culture
  std::map<std::string, CMsgCatalogReport::Origin> origins;  // the five keys
  std::map<std::string, std::string> texts;  // the five keys, narrow as the box has them
};

// The catalog of a box, loaded from messagePath (null: the file the settings
// name), for the user whose identifier the locale service gives.
BoxCheck CheckBox(const char* messagePath);

}  // namespace msgcheck

#endif
