/*
 * Turns a file's raw bytes into a FileLayout of encoding facts and tag positions. Decode picks
 * UTF-16 from a byte-order mark or a zero byte, otherwise reads the bytes as UTF-8, and rereads
 * them in a declared non-UTF-8 encoding through the platform or one byte per character. ScanLayout
 * then indexes line starts so any character index becomes a 1-based line and column. It places the
 * byte facts, weighs possible pasted UTF-8, and walks the text once for start tags, tags left
 * open, and Culture tags inside comments. NthTagNamed and NthChildTag look tags up afterwards and
 * return tags.size() when there is none.
 */
#include "msgcheck/Locations.h"

#include <algorithm>

#include "msgcheck/Encodings.h"
#include "msgcheck/Text.h"
#include "platform/CheckerSystem.h"

namespace msgcheck {
namespace {

// Marks an offset never found; atByte turns it into an empty Position{}.
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
// U+FFFD stands in for every byte, surrogate or overlong form that gives no character.
constexpr char32_t kReplacement = 0xFFFD;

// The length of the UTF-8 sequence at p, or 0 where none starts there; in
// *incomplete whether the bytes end before a sequence that began well does.
std::size_t Utf8SequenceLength(const std::string& bytes, std::size_t p, bool* incomplete) {
  // The caller must keep p below bytes.size().
  const auto lead = static_cast<unsigned char>(bytes[p]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  // 0xC0, 0xC1 and every lead above 0xF4 fall to the else and give 0, so two-byte overlong forms
  // never reach Utf8Value.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Running out of bytes still returns 0, so the caller replaces the lead byte; *incomplete is
    // only ever set, never cleared.
    if (p + i >= bytes.size()) {
      *incomplete = true;
      return 0;
    }
    if ((static_cast<unsigned char>(bytes[p + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

char32_t Utf8Value(const std::string& bytes, std::size_t p, std::size_t length) {
  const auto lead = static_cast<unsigned char>(bytes[p]);
  if (length == 1) return lead;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. For
  // C3 A9, (0xC3 & 0x1F) is 3, and (3 << 6) | 0x29 gives 0xE9.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (bytes[p + i] & 0x3F);
  // Overlong forms and surrogates are no characters.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  return value;
}

// Clamps `to` to the text, so a range running past the end is cut rather than read out of bounds.
std::string Utf8Of(const std::u32string& text, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < text.size(); ++i) AppendUtf8(text[i], &out);
  return out;
}

// "UTF-8", "utf_8" and "UTF8" alike.
std::string FoldedName(const std::string& name) {
  std::string folded;
  for (char c : name) {
    // Only ASCII letters are lowered, so "Utf_8" folds to "utf8".
    if (c == '-' || c == '_' || c == ' ') continue;
    folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return folded;
}

// Only a declaration starting exactly at start counts. The value lies between the first quote
// after "encoding" and its match, all before the first "?>". For <?xml version="1.0"
// encoding='windows-1252'?> this gives windows-1252; otherwise it gives an empty string.
std::string DeclaredEncoding(const std::string& bytes, std::size_t start) {
  if (bytes.compare(start, 5, "<?xml") != 0) return std::string();
  const std::size_t end = bytes.find("?>", start);
  const std::size_t at = bytes.find("encoding", start);
  if (end == std::string::npos || at == std::string::npos || at > end) return std::string();
  const std::size_t quote = bytes.find_first_of("\"'", at);
  if (quote == std::string::npos || quote > end) return std::string();
  const std::size_t close = bytes.find(bytes[quote], quote + 1);
  if (close == std::string::npos || close > end) return std::string();
  return bytes.substr(quote + 1, close - quote - 1);
}

// Joins surrogate pairs and replaces unpaired surrogates; a high surrogate with no room for a low
// one, or an odd last byte, sets *incomplete.
std::u32string DecodeUtf16(const std::string& bytes, std::size_t start, bool bigEndian,
                           bool* incomplete) {
  std::u32string text;
  text.reserve((bytes.size() - start) / 2);
  auto unit = [&](std::size_t p) {
    const auto a = static_cast<unsigned char>(bytes[p]);
    const auto b = static_cast<unsigned char>(bytes[p + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t p = start;
  for (; p + 1 < bytes.size(); p += 2) {
    const char32_t u = unit(p);
    if (u >= 0xD800 && u <= 0xDBFF) {
      // Fewer than four bytes remain from p, so no low surrogate can follow.
      if (p + 3 >= bytes.size()) {
        *incomplete = true;
        break;
      }
      const char32_t low = unit(p + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        text.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        p += 2;
        continue;
      }
    }
    // A high surrogate whose partner is no low one is replaced, and the unit after it is decoded
    // on its own in the next round.
    text.push_back(u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
  }
  if (p < bytes.size() && p + 1 == bytes.size()) *incomplete = true;
  return text;
}

// Characters a message likely holds: Latin, Greek and Cyrillic letters,
// punctuation, CJK. Pairs of single bytes that read as UTF-8 by chance are
// mostly others.
bool IsLikelyInText(char32_t c) {
  // Starting at 0xA0 leaves out the C1 controls 0x80 to 0x9F.
  return (c >= 0xA0 && c <= 0x17F) || (c >= 0x370 && c <= 0x45F) || (c >= 0x2010 && c <= 0x20AC) ||
         (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Byte offsets of the facts a UTF-8 or single-byte file shows.
struct ByteFacts {
  // The offset counts bytes in the whole file, byte-order mark included; value is the decoded
  // character.
  struct Sequence {
    std::size_t offset;
    std::size_t length;
    char32_t value;
  };
  // The byte offset of the first byte of 0x80 or above; it stays kNowhere for ASCII files and for
  // UTF-16.
  std::size_t firstNonAscii = kNowhere;
  std::vector<Sequence> sequences;  // UTF-8 sequences of likely characters, the first few
};

// Caps the stored sequences, so layout.utf8Sequences never exceeds this count.
constexpr std::size_t kSequencesWeighed = 4096;

// The characters of a file in its encoding; the byte facts besides.
std::u32string Decode(const std::string& bytes, FileLayout* layout, ByteFacts* facts,
                      bool* oneCharacterPerByte, std::size_t* start) {
  *oneCharacterPerByte = false;
  *start = 0;
  // 0x100 is no byte value, so a file of zero or one byte matches no test below.
  const auto b0 = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) : 0x100;
  const auto b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0x100;
  // In UTF-16, ASCII '<' has one zero byte. "<\0" reads as little-endian, "\0<" as big-endian.
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) ||
      (bytes.size() > 1 && (b0 == 0 || b1 == 0))) {
    const bool bigEndian = b0 == 0xFE || b0 == 0;
    layout->encoding = bigEndian ? "UTF-16BE" : "UTF-16LE";
    // Only a real byte-order mark (first byte 0xFE or 0xFF) is skipped. start stays 0 and
    // oneCharacterPerByte false, so byte facts go unplaced for UTF-16.
    return DecodeUtf16(bytes, b0 >= 0xFE ? 2 : 0, bigEndian, &layout->endsInsideCharacter);
  }
  // After a UTF-8 byte-order mark, the declaration and text both start at byte 3.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) *start = 3;
  layout->declaredEncoding = DeclaredEncoding(bytes, *start);

  // The bytes as UTF-8, whatever is declared: what tells a file in
  // another encoding from one that is UTF-8 after all.
  std::u32string utf8;
  utf8.reserve(bytes.size() - *start);
  bool incomplete = false;
  for (std::size_t p = *start; p < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[p]);
    if (byte >= 0x80) {
      if (facts->firstNonAscii == kNowhere) facts->firstNonAscii = p;
      layout->nonAscii = true;
    }
    // An invalid byte yields one replacement and a one-byte step, so decoding resyncs at the next
    // byte.
    const std::size_t length = Utf8SequenceLength(bytes, p, &incomplete);
    if (length == 0) {
      layout->validUtf8 = false;
      utf8.push_back(kReplacement);
      ++p;
      continue;
    }
    if (length > 1 && facts->sequences.size() < kSequencesWeighed &&
        IsLikelyInText(Utf8Value(bytes, p, length))) {
      facts->sequences.push_back(ByteFacts::Sequence{p, length, Utf8Value(bytes, p, length)});
    }
    utf8.push_back(Utf8Value(bytes, p, length));
    p += length;
  }
  const std::string folded = FoldedName(layout->declaredEncoding);
  // This point is reached only without zero bytes up front, so a declared utf16 is read as UTF-8
  // like an empty or utf8 name.
  if (folded.empty() || folded == "utf8" || folded.compare(0, 5, "utf16") == 0) {
    layout->encoding = "UTF-8";
    layout->endsInsideCharacter = incomplete;
    // Only in pure ASCII does each byte equal one character. With non-ASCII UTF-8 the byte facts
    // stay unplaced.
    if (!layout->nonAscii) *oneCharacterPerByte = true;
    return utf8;
  }
  // The name is kept as written, not folded.
  layout->encoding = layout->declaredEncoding;
  std::u16string wide;
  // A multi-byte code page that used any double-byte character ends with fewer characters than
  // bytes, leaving oneCharacterPerByte false.
  if (platform::checker::DecodeBytes(layout->declaredEncoding, bytes.substr(*start), &wide)) {
    std::u32string text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
      const char16_t u = wide[i];
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
          wide[i + 1] <= 0xDFFF) {
        text.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                       (wide[i + 1] - 0xDC00));
        ++i;
      } else {
        text.push_back(u);
      }
    }
    *oneCharacterPerByte = text.size() == bytes.size() - *start;
    return text;
  }
  // A name not known here: each byte counts as one character, which holds
  // for every single-byte code page.
  std::u32string text;
  text.reserve(bytes.size() - *start);
  for (std::size_t p = *start; p < bytes.size(); ++p)
    text.push_back(static_cast<unsigned char>(bytes[p]));
  *oneCharacterPerByte = true;
  return text;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameEnd(char32_t c) { return c == '>' || c == '/' || IsSpace(c); }

bool LooksLikeCultureName(const std::string& name) {
  const std::size_t colon = name.rfind(':');
  std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
  for (char& c : local) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return local == "culture";
}

bool StartsWith(const std::u32string& text, std::size_t p, const char* ascii) {
  for (std::size_t i = 0; ascii[i] != '\0'; ++i) {
    if (p + i >= text.size() || text[p + i] != static_cast<char32_t>(ascii[i])) return false;
  }
  return true;
}

// The first ascii at or after from that ends by limit; text.size() when none.
std::size_t Find(const std::u32string& text, std::size_t from, const char* ascii,
                 std::size_t limit = static_cast<std::size_t>(-1)) {
  const std::size_t length = std::char_traits<char>::length(ascii);
  const std::size_t last = std::min(limit, text.size());
  for (std::size_t p = from; p + length <= last; ++p) {
    if (text[p] == static_cast<char32_t>(ascii[0]) && StartsWith(text, p, ascii)) return p;
  }
  return text.size();
}

void ReadAttributes(const std::u32string& text, std::size_t p, std::size_t end, StartTag* tag) {
  while (p < end) {
    while (p < end && (IsSpace(text[p]) || text[p] == '/')) ++p;
    const std::size_t nameStart = p;
    while (p < end && text[p] != '=' && !IsSpace(text[p]) && text[p] != '/') ++p;
    if (p == nameStart) break;
    Attribute attribute;
    attribute.name = Utf8Of(text, nameStart, p);
    while (p < end && IsSpace(text[p])) ++p;
    if (p < end && text[p] == '=') {
      ++p;
      while (p < end && IsSpace(text[p])) ++p;
      if (p < end && (text[p] == '"' || text[p] == '\'')) {
        const char32_t quote = text[p++];
        const std::size_t valueStart = p;
        while (p < end && text[p] != quote) ++p;
        attribute.value = Utf8Of(text, valueStart, p);
        ++p;
      }
    }
    tag->attributes.push_back(std::move(attribute));
  }
}

}  // namespace

FileLayout ScanLayout(const std::string& bytes) {
  FileLayout layout;
  layout.scanned = true;
  ByteFacts facts;
  bool oneCharacterPerByte = false;
  std::size_t start = 0;
  const std::u32string text = Decode(bytes, &layout, &facts, &oneCharacterPerByte, &start);

  // Where each line starts, as XML ends lines: CR LF, CR or LF.
  std::vector<std::size_t> lineStarts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lineStarts.push_back(i + 1);
    } else if (text[i] == '\n') {
      lineStarts.push_back(i + 1);
    }
  }
  auto at = [&lineStarts](std::size_t index) {
    const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), index);
    const auto number = line - lineStarts.begin();
    return Position{
        static_cast<long>(number),
        static_cast<long>(index - lineStarts[static_cast<std::size_t>(number - 1)] + 1)};
  };
  // Byte facts are placed where each byte is one character.
  auto atByte = [&](std::size_t offset) {
    // Subtracting start turns a byte offset into a character index; this holds only where each
    // byte is one character.
    return offset != kNowhere && oneCharacterPerByte ? at(offset - start) : Position{};
  };
  layout.firstNonAscii = atByte(facts.firstNonAscii);
  // In a file of single bytes, a sequence counts as UTF-8 pasted in where it
  // reads better so ("\u00e9") than as its bytes do ("\u00c3\u00a9"); a
  // capital and a small letter ("\u0412\u0456" in windows-1251) read well
  // as they are.
  std::size_t firstUtf8 = kNowhere;
  for (const ByteFacts::Sequence& sequence : facts.sequences) {
    // Only single-byte files in a non-UTF-8 encoding are weighed; in any other file every stored
    // sequence counts.
    if (oneCharacterPerByte && layout.encoding != "UTF-8") {
      int asBytes = 0;
      for (std::size_t k = 0; k < sequence.length; ++k)
        asBytes += ReadingScore(text[sequence.offset - start + k]);
      // Ties go to the bytes, so a sequence counts only where it reads strictly better.
      if (ReadingScore(sequence.value) <= asBytes) continue;
    }
    ++layout.utf8Sequences;
    if (firstUtf8 == kNowhere) firstUtf8 = sequence.offset;
  }
  layout.firstUtf8Sequence = atByte(firstUtf8);

  // Indices of tags whose end tag has not yet come, innermost last.
  std::vector<std::size_t> open;
  std::size_t p = 0;
  // Without a terminator, p goes to the end, so an unclosed comment or CDATA takes in the rest of
  // the text.
  auto skipPast = [&](const char* end) {
    const std::size_t found = Find(text, p, end);
    p = found == text.size() ? found : found + std::char_traits<char>::length(end);
  };
  while (p < text.size()) {
    if (text[p] != '<') {
      ++p;
      continue;
    }
    if (StartsWith(text, p, "<!--")) {
      const std::size_t end = std::min(Find(text, p + 4, "-->"), text.size());
      for (std::size_t c = Find(text, p + 4, "<Culture", end); c < end;
           c = Find(text, c + 1, "<Culture", end)) {
        // Requires a name end after "<Culture", so "<Cultures" is skipped; a match at the very end
        // of the text is kept.
        if (c + 8 < text.size() && !IsNameEnd(text[c + 8])) continue;
        // The recorded text ends just past '>', at the comment's end, or after 80 characters,
        // whichever comes first.
        const std::size_t close = std::min({Find(text, c, ">", end) + 1, end, c + 80});
        layout.commentedCultures.push_back(CommentedTag{Utf8Of(text, c, close), at(c)});
      }
      p = end;
      skipPast("-->");
    } else if (StartsWith(text, p, "<![CDATA[")) {
      skipPast("]]>");
    } else if (StartsWith(text, p, "<?")) {
      skipPast("?>");
    } else if (StartsWith(text, p, "<!")) {
      skipPast(">");
    } else if (StartsWith(text, p, "</")) {
      if (!open.empty()) open.pop_back();
      skipPast(">");
    } else {
      StartTag tag;
      tag.position = at(p);
      // Depth counts open ancestors, so a root tag has depth 0.
      tag.depth = static_cast<int>(open.size());
      if (!open.empty()) {
        tag.parent = open.back();
        tag.hasParent = true;
      }
      std::size_t q = p + 1;
      while (q < text.size() && !IsNameEnd(text[q])) ++q;
      tag.name = Utf8Of(text, p + 1, q);
      const std::size_t nameEnd = q;
      // The end of the tag: '>' outside attribute values.
      char32_t quote = 0;
      // Tracks quotes so a '>' inside an attribute value does not end the tag; an unclosed quote
      // runs q to the end.
      while (q < text.size() && (quote != 0 || text[q] != '>')) {
        if (quote == 0 && (text[q] == '"' || text[q] == '\'')) {
          quote = text[q];
        } else if (quote != 0 && text[q] == quote) {
          quote = 0;
        }
        ++q;
      }
      if (LooksLikeCultureName(tag.name)) ReadAttributes(text, nameEnd, q, &tag);
      // A '/' just before '>' marks a self-closing tag, which never goes on the open stack.
      const bool empty = q < text.size() && q > 0 && text[q - 1] == '/';
      tag.content = at(std::min(q + 1, text.size()));
      std::vector<std::size_t>& named = layout.tagsNamed[tag.name];
      // The 0-based count of earlier tags with this name, matching n in NthTagNamed.
      tag.ordinal = static_cast<long>(named.size());
      const std::size_t index = layout.tags.size();
      named.push_back(index);
      // Children are appended in document order, matching n in NthChildTag.
      if (tag.hasParent) layout.tags[tag.parent].children.push_back(index);
      layout.tags.push_back(std::move(tag));
      // A tag cut off by the end of the text is not pushed, so it never appears in openAtEnd.
      if (!empty && q < text.size()) open.push_back(index);
      p = q + 1;
    }
  }
  // Tags never closed, outermost first.
  layout.openAtEnd = open;
  return layout;
}

// Returns tags.size() for an unknown name, a negative n or n past the last such tag.
std::size_t NthTagNamed(const FileLayout& layout, const std::string& name, long n) {
  const auto named = layout.tagsNamed.find(name);
  if (named == layout.tagsNamed.end() || n < 0 ||
      static_cast<std::size_t>(n) >= named->second.size()) {
    return layout.tags.size();
  }
  return named->second[static_cast<std::size_t>(n)];
}

// Returns tags.size() as well for a parent out of range.
std::size_t NthChildTag(const FileLayout& layout, std::size_t parent, long n) {
  if (parent >= layout.tags.size()) return layout.tags.size();
  const std::vector<std::size_t>& children = layout.tags[parent].children;
  if (n < 0 || static_cast<std::size_t>(n) >= children.size()) return layout.tags.size();
  return children[static_cast<std::size_t>(n)];
}

}  // namespace msgcheck
