// What a box shows a user: the catalog's own load, given the files and the
// user's identifier, with a report of its decisions.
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
  std::map<std::string, CMsgCatalogReport::Origin> origins;  // the built-in keys
  std::map<std::string, std::string> texts;  // the built-in keys, narrow as the box has them
};

// The catalog of a box for a user of lcid, loaded from messagePath with
// neutralPath as the neutral message file.
BoxCheck CheckBox(const std::string& messagePath, const std::string& neutralPath,
                  std::uint32_t lcid);

}  // namespace msgcheck

#endif
