// One message file read with the catalog's own reader, culture by culture:
// which elements are cultures, how their LCID and Neutral mark read, and
// what each of their messages gives, each with its place in the file.
#ifndef TELLAN_MSGCHECK_FILECHECK_H
#define TELLAN_MSGCHECK_FILECHECK_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "messages/MsgCatalogReport.h"
#include "msgcheck/Locations.h"
#include "platform/Services.h"

namespace msgcheck {

// What a culture gives for one of the built-in keys.
enum class KeyUse { kText, kEmpty, kAbsent };

struct MessageCheck {
  std::string key;      // UTF-8
  bool element = true;  // false for a comment or text node among the messages
  std::u16string text;  // as the reader gives it
  CMsgCatalogReport::Origin origin = CMsgCatalogReport::Origin::kCulture;
  Position position;
  Position textPosition;     // where its text starts
  std::string childElement;  // the first element inside it, e.g. "br"; empty when none
};

struct CultureCheck {
  long index = 0;                      // among the file's cultures, from 0
  Position position;                   // of its start tag
  std::string lcidText;                // as written, UTF-8; empty when absent
  std::uint32_t lcid = 0;              // as ParseLCID reads it
  std::string zeroDigits;              // characters ParseLCID reads as a 0 digit
  bool hasNeutral = false;             // a Neutral attribute at all
  std::string neutralText;             // as written, UTF-8
  bool hasName = false;                // a Name attribute, which the program does not read
  std::string nameText;                // as written, UTF-8
  std::vector<Attribute> attributes;   // of its start tag, as written
  bool neutral = false;                // marked as the program reads the mark
  std::vector<MessageCheck> messages;  // in order
  std::map<std::string, KeyUse> keys;  // each built-in key, as the last message with it leaves it
  std::vector<std::string> repeatedKeys;  // keys given more than once
  std::string createLibText;              // the culture's own ErrVSTCreateLib text (narrow), if any
  long enclosingCulture = -1;             // the culture whose message holds this one, pasted
  std::string enclosingKey;
};

// An element that looks like a culture but is not read as one.
struct NearCulture {
  std::string name;
  Position position;
};

struct FileCheck {
  std::string role;  // "message" or "neutral"
  std::string path;  // as given, or as the program composes it on this OS; empty when none
  bool read = false;
  platform::XmlLoadError error;
  std::vector<CultureCheck> cultures;
  std::vector<NearCulture> nearCultures;
  FileLayout layout;
};

FileCheck CheckFile(const std::string& role, const std::string& path);

// The keys of the built-in table, in table order; and those a box shows.
std::vector<std::string> BuiltInKeys();
bool IsShownKey(const std::string& key);

}  // namespace msgcheck

#endif
