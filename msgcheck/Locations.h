// Where things stand in a message file's bytes, so that findings name a line
// and column: the start tags in document order, which is the order in which
// the reader lists elements, and the encoding the file declares. Nothing
// here decides what an element means; the catalog's reader does.
#ifndef TELLAN_MSGCHECK_LOCATIONS_H
#define TELLAN_MSGCHECK_LOCATIONS_H

#include <cstddef>
#include <string>
#include <vector>

namespace msgcheck {

struct Position {
  long line = 0;  // from 1; 0 where the place is not known
  long column = 0;
};

struct StartTag {
  std::string name;  // as written (UTF-8 or the file's single bytes)
  Position position;
  int depth = 0;           // the root element has 0
  std::size_t parent = 0;  // index of the enclosing start tag; itself for the root
  bool hasParent = false;
};

struct FileLayout {
  bool scanned = false;  // false for a file in UTF-16 or one that cannot be read
  std::vector<StartTag> tags;
  std::string declaredEncoding;  // from the XML declaration, as written
  bool nonAscii = false;
  bool validUtf8 = true;  // every byte above 0x7F is part of a UTF-8 sequence
  Position firstNonAscii;
};

FileLayout ScanLayout(const std::string& bytes);

// Index of the n-th (from 0) start tag named name; tags.size() when none.
std::size_t NthTagNamed(const FileLayout& layout, const std::string& name, long n);
// Index of the n-th element child of tag parent; tags.size() when none.
std::size_t NthChildTag(const FileLayout& layout, std::size_t parent, long n);

}  // namespace msgcheck

#endif
