// One message file read as the program reads it, culture by culture, with
// the catalog's own members: the reader of the platform services, the
// Culture elements, GetAttributeText, ParseLCID, the Neutral mark and the
// copy of a culture's messages into a catalog.
#ifndef TELLAN_MSGCHECK_FILECHECK_H
#define TELLAN_MSGCHECK_FILECHECK_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace msgcheck {

// What a culture gives for one of the five keys.
enum class KeyUse { kText, kEmpty, kAbsent };

struct CultureCheck {
  long index = 0;                          // among the file's Culture elements, from 0
  std::string lcidText;                    // as written, UTF-8; empty when absent
  std::uint32_t lcid = 0;                  // as ParseLCID reads it
  std::string zeroDigits;                  // characters ParseLCID reads as a 0 digit
  bool hasNeutral = false;                 // a Neutral attribute at all
  std::string neutralText;                 // as written, UTF-8
  bool neutral = false;                    // marked as the program reads the mark
  std::map<std::string, KeyUse> keys;      // each of the five keys
  std::vector<std::string> repeatedKeys;   // keys given more than once
  std::vector<std::string> otherElements;  // elements that are none of the keys, UTF-8
  std::string createLibText;  // the culture's own ErrVSTCreateLib text (narrow), if any
};

struct FileCheck {
  std::string role;  // "message" or "neutral"
  std::string path;  // as the reader is given it; empty when none is named
  bool read = false;
  platform::XmlLoadError error;
  std::vector<CultureCheck> cultures;
};

FileCheck CheckFile(const std::string& role, const std::string& path);

// The five keys of the built-in table, in table order.
std::vector<std::string> BuiltInKeys();

}  // namespace msgcheck

#endif
