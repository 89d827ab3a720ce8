// Where things stand in a message file, so that findings name a line and
// column as an editor shows them: the file's characters decoded in its
// encoding (UTF-16 by its byte-order mark, else the declared one, read as the
// program's reader reads it), lines ended by CR, LF or CR LF as XML ends
// them, columns counted in characters from 1. One pass over the file lists
// the start tags in document order, which is the order in which the reader
// lists elements, each with its children, so that every look-up afterwards
// is direct. Nothing here decides what an element means; the catalog's
// reader does.
#ifndef TELLAN_MSGCHECK_LOCATIONS_H
#define TELLAN_MSGCHECK_LOCATIONS_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace msgcheck {

struct Position {
  long line = 0;  // from 1; 0 where the place is not known
  long column = 0;
};

struct Attribute {
  std::string name;   // UTF-8, as written
  std::string value;  // UTF-8, as written (references not replaced)
};

struct StartTag {
  std::string name;  // UTF-8, as written
  Position position;
  Position content;        // the first character after the start tag
  int depth = 0;           // the root element has 0
  std::size_t parent = 0;  // index of the enclosing start tag; itself for the root
  bool hasParent = false;
  long ordinal = 0;                   // among the start tags of the same name, from 0
  std::vector<std::size_t> children;  // element children, in order
  std::vector<Attribute> attributes;  // kept for tags named like Culture only
};

// A start tag of a culture that a comment holds: a culture nobody gets.
struct CommentedTag {
  std::string text;  // the tag as written, UTF-8, cut short
  Position position;
};

struct FileLayout {
  std::vector<StartTag> tags;
  std::map<std::string, std::vector<std::size_t>> tagsNamed;
  std::vector<CommentedTag> commentedCultures;
  std::string encoding;  // how the characters were decoded: "UTF-8", "UTF-16LE", a declared name
  std::string declaredEncoding;  // from the XML declaration, as written
  std::string
      bytesAre;  // the encoding the bytes read well in, where the declared one reads them badly
  // Byte-level facts, for telling which encoding the bytes are really in.
  std::size_t utf8Sequences = 0;  // UTF-8 sequences of characters a text likely holds
  Position firstNonAscii;
  Position firstUtf8Sequence;
  // How the file ends: inside an element (truncated?) or a character.
  std::vector<std::size_t> openAtEnd;
  bool endsInsideCharacter = false;
  bool scanned = false;  // false for a file that cannot be read at all
  bool nonAscii = false;
  bool validUtf8 = true;  // every byte above 0x7F is part of a UTF-8 sequence
};

// bytes: the whole file.
FileLayout ScanLayout(const std::string& bytes);

// Index of the n-th (from 0) start tag named name; tags.size() when none.
std::size_t NthTagNamed(const FileLayout& layout, const std::string& name, long n);
// Index of the n-th element child of tag parent; tags.size() when none.
std::size_t NthChildTag(const FileLayout& layout, std::size_t parent, long n);

}  // namespace msgcheck

#endif
