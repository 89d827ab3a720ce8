/*
 * Turns the record of one message file, as CheckFile builds it, into findings: each has a code
 * from the kKinds table, a severity looked up there, a message, the file's path and role and the
 * culture's index, or -1 where it concerns the file or the user. FileFindings runs first the
 * file-level checks (unreadable file, layout, no culture) and then a CultureFindings object over
 * each culture in file order. SourceOf chooses the culture whose texts the others are compared
 * with, and its result must be passed to FileFindings for the text comparisons to run. BoxFindings
 * judges the culture one user's box gets, and ExitStatusOf folds all findings into an exit status.
 */
#include "msgcheck/Findings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "messages/CodeFormat.h"
#include "messages/MessageFileReading.h"
#include "msgcheck/Text.h"
#include "platform/CheckerSystem.h"
#include "platform/MessageFileLimits.h"
#include "platform/StartTagScan.h"

namespace msgcheck {
namespace {

using Reason = platform::XmlLoadError::Reason;

// Each finding code with its severity and a one-line description. SeverityOf reads severities from
// here and FindingKinds hands the table out whole, so a code added anywhere in this file needs a
// row here, or it is reported as an error.
const std::vector<FindingKind> kKinds = {
    {"missing", Severity::kError, "no file at the path"},
    {"not-a-file", Severity::kError, "the path names a folder, device or pipe"},
    {"too-large", Severity::kError, "the file is above the size the reader takes"},
    {"doctype", Severity::kError, "a document type is declared, which the reader refuses"},
    {"too-many-attributes", Severity::kError, "a start tag has more attributes than allowed"},
    {"encoding", Severity::kError, "the declared encoding is not read, or bytes are not in it"},
    {"not-well-formed", Severity::kError, "the file is not well-formed XML"},
    {"unreadable", Severity::kError, "the file cannot be read for another reason"},
    {"not-named", Severity::kError, "the settings name no such file"},
    {"no-culture", Severity::kError, "no element is a culture"},
    {"culture-misnamed", Severity::kError,
     "an element named like Culture in another letter case or with a prefix is no culture"},
    {"lcid-absent", Severity::kError, "a culture without LCID, which no user has"},
    {"lcid-unassigned", Severity::kError, "the LCID reads as one no Windows locale has"},
    {"lcid-duplicate", Severity::kError,
     "an earlier culture has the same LCID: this one is never chosen"},
    {"neutral-not-read", Severity::kError, "a Neutral value other than \"true\" marks nothing"},
    {"key-absent", Severity::kError,
     "a culture lacks a key a box shows: the built-in text is shown"},
    {"key-empty", Severity::kError, "a key a box shows is empty: the built-in text is shown"},
    {"user-no-culture", Severity::kError, "the user gets the neutral culture, not their own"},
    {"user-built-in", Severity::kError, "the user gets no culture: every text is built in"},
    {"lcid-no-user", Severity::kError,
     "the LCID is of a language alone or a script, which no user's locale has"},
    {"attribute-case", Severity::kError,
     "an attribute named like LCID or Neutral in another letter case is not read"},
    {"text-blank", Severity::kError, "a text of white space alone: the box shows nothing readable"},
    {"lcid-zero-digits", Severity::kWarning, "characters of the LCID read as a 0 digit"},
    {"lcid-long", Severity::kWarning, "an LCID of more than eight digits keeps its last eight"},
    {"neutral-overridden", Severity::kWarning,
     "a later culture is marked Neutral and stands in instead"},
    {"key-repeated", Severity::kWarning, "a key is given twice: the last one is shown"},
    {"not-a-key", Severity::kWarning, "an element that is none of the keys: no box shows it"},
    {"culture-pasted", Severity::kWarning,
     "a culture inside a message of another: that text shows the whole culture"},
    {"declared-encoding-mismatch", Severity::kWarning,
     "a single-byte encoding is declared for bytes that are UTF-8: the text shows garbled"},
    {"text-markup", Severity::kWarning, "markup in a text is shown as written"},
    {"text-escape", Severity::kWarning, "an escape such as \\n in a text is shown as written"},
    {"text-entity", Severity::kWarning,
     "an entity such as &eacute; in a text (escaped twice) is shown as written"},
    {"text-placeholder", Severity::kWarning,
     "a placeholder such as %s or {0} in a text that is never formatted is shown as written"},
    {"text-whitespace", Severity::kWarning,
     "line breaks, leading or trailing white space that differ from the source text"},
    {"culture-name-mismatch", Severity::kWarning,
     "the Name attribute names another locale than the LCID: its users read the other language"},
    {"culture-commented", Severity::kWarning, "a culture inside a comment, which no user gets"},
    {"neutral-file-first", Severity::kWarning,
     "the neutral file's first culture, not the one marked Neutral, is what users fall back to"},
    {"code-set-lacks", Severity::kWarning,
     "characters the user's code set lacks (--locale): each shows as \"?\" on Linux"},
    {"code-page-lacks", Severity::kWarning,
     "characters the culture's Windows ANSI code page lacks: each shows as \"?\" on Windows"},
    {"createlib-no-code", Severity::kWarning,
     "ErrVSTCreateLib has no %s: the error code is not shown"},
    {"createlib-conversion", Severity::kWarning,
     "ErrVSTCreateLib takes the code through another conversion"},
    {"createlib-percent", Severity::kWarning, "ErrVSTCreateLib shows a '%' as written"},
    {"glyph-missing", Severity::kWarning,
     "a character no font of the desktop box draws (--render): it shows as an empty box"},
    {"lcid-prefix", Severity::kNote, "an LCID written with 0x, which reads as meant"},
    {"lcid-leading", Severity::kNote,
     "characters before the LCID's digits read as 0 digits and change nothing"},
    {"text-untranslated", Severity::kNote,
     "a text identical to the source text in a culture of another language"},
    {"carried-key-absent", Severity::kNote,
     "a culture lacks MsgBoxOK, which the catalog carries but no box shows"},
    // The checker's own control: suppressions, baselines, thresholds.
    {"completeness-low", Severity::kError,
     "a culture's shown keys are translated below --min-completeness"},
    {"suppression-unused", Severity::kNote, "an inline suppression silences nothing"},
    {"baseline-absent", Severity::kNote, "a baseline entry matches no finding any more"},
};

// A linear search by code. A code missing from the table gets kError, so an unlisted code can
// never lower the exit status.
Severity SeverityOf(const std::string& code) {
  for (const FindingKind& kind : kKinds) {
    if (code == kind.code) return kind.severity;
  }
  return Severity::kError;
}

// A line of 0 or below means the reader gave no place, and then nothing is added to the message.
std::string Place(const platform::XmlLoadError& error) {
  if (error.line <= 0) return std::string();
  return " at line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
}

// The reader's own detail, converted to UTF-8 and led by ": ", or nothing when the reader gave
// none.
std::string Detail(const platform::XmlLoadError& error) {
  return error.detail.empty() ? std::string() : ": " + Utf8FromUtf16(error.detail);
}

// "1031" read as decimal, where that is an identifier: a likely slip.
std::string DecimalHint(const std::string& text, std::uint32_t lcid) {
  // Only text of 1 to 9 decimal digits is considered. Worked example: "1031" reads as hexadecimal
  // 0x1031, but as a decimal number it is 1031 = 0x407, and the hint is given only when
  // IsAssignedLcid accepts that decimal value and it differs from what was read.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return "";
  const auto decimal = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
  if (decimal == lcid || !platform::checker::IsAssignedLcid(decimal)) return "";
  return " (written in decimal? " + text + " is " + HexLcid(decimal) + ")";
}

// "0x" and hexadecimal digits: the x reads as a leading 0 digit.
bool IsHexPrefixed(const std::string& text) {
  // Length 3 to 10 allows "0x" followed by one to eight hexadecimal digits. "0x0407" passes; "0x"
  // alone and "0x0407g" do not.
  return text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
         (text[1] == 'x' || text[1] == 'X') &&
         text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

// Number and noun agree: Count(1, "line", "lines") is "1 line", and Count(3, ...) is "3 lines".
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The lead byte alone sets the sequence length, and continuation bytes are not checked. Worked
// example: "é" is C3 A9, so length 2, value 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9. A
// sequence cut off by the string's end keeps the bits read so far.
std::u32string CodePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      value = (value << 6) | (utf8[i + k] & 0x3F);
    out.push_back(value);
    i += length;
  }
  return out;
}

// ASCII space, tab, CR and LF, plus the Unicode spaces, the zero-width space and the byte order
// mark. Each of these is invisible in a box, so a text made of them alone reads as blank.
bool IsWhite(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// ASCII hexadecimal digits only; callers fold full-width forms to ASCII first where they want them
// counted.
bool IsHexDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An LCID as written in its attribute: "0407".
std::string LcidDigits(std::uint32_t lcid) { return HexLcid(lcid).substr(2); }

// The LCID a translator meant, where the text is another form of one: a
// locale name, or full-width digits. Empty where none is seen.
std::string MeantHint(const std::string& text) {
  // A locale name counts only when it holds "-" or "_", so a bare language code written as an LCID
  // is left to the other checks. LcidOfLocaleName gives 0 for a name it does not know.
  const std::uint32_t named = platform::checker::LcidOfLocaleName(text);
  if (named != 0 && text.find_first_of("-_") != std::string::npos) {
    return " (a locale name? " + text + " is " + HexLcid(named) + ": write LCID=\"" +
           LcidDigits(named) + "\")";
  }
  std::string folded;
  bool fullWidth = false;
  for (char32_t c : CodePoints(text)) {
    // The full-width digits lie a fixed distance above '0'..'9', so subtracting 0xFF10 and adding
    // '0' gives the ASCII digit.
    if (c >= 0xFF10 && c <= 0xFF19) {
      c = c - 0xFF10 + '0';
      fullWidth = true;
    } else if ((c >= 0xFF21 && c <= 0xFF26) || (c >= 0xFF41 && c <= 0xFF46)) {
      // Both full-width blocks lie 0xFF21 - 'A' above ASCII, so upper case maps to 'A'..'F' and
      // lower case to 'a'..'f': 0xFF41 - 0xFF21 + 'A' gives 'a'.
      c = c - 0xFF21 + 'A';
      fullWidth = true;
    }
    // Any character that is not a hexadecimal digit after folding rules out the hint at once.
    if (!IsHexDigit(c)) return "";
    folded.push_back(static_cast<char>(c));
  }
  // Text with no full-width character gets no hint here, and more than eight digits would not fit
  // an LCID.
  if (!fullWidth || folded.size() > 8) return "";
  const auto value = static_cast<std::uint32_t>(std::strtoul(folded.c_str(), nullptr, 16));
  if (!platform::checker::IsAssignedLcid(value)) return "";
  return " (full-width digits? write LCID=\"" + folded + "\")";
}

// White space before the digits, which reads as 0 digits and so changes
// nothing (a no-break space pasted before "0407"): the digits alone, else
// empty. A visible character ("O407") stays a slip worth a warning.
std::string DigitsAfterHarmlessLead(const std::string& text, std::uint32_t reads) {
  // The text must start with at least one white character and then hold one to eight hexadecimal
  // digits and nothing else. Its digits must also parse to exactly the LCID the program read,
  // which shows that the lead was read as 0 digits. Worked example: a no-break space before
  // "0407", read as 0x407, gives "0407".
  const std::u32string points = CodePoints(text);
  std::size_t first = 0;
  while (first < points.size() && IsWhite(points[first])) ++first;
  if (first == 0 || first == points.size() || points.size() - first > 8) return "";
  std::string digits;
  for (std::size_t i = first; i < points.size(); ++i) {
    if (!IsHexDigit(points[i])) return "";
    digits.push_back(static_cast<char>(points[i]));
  }
  const auto value = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
  return value == reads ? digits : "";
}

// Takes a slice of UTF-16 code units and quotes it in UTF-8 for a finding's message.
std::string Quoted(const std::u16string& text, std::size_t at, std::size_t length) {
  return "\"" + Utf8FromUtf16(text.substr(at, length)) + "\"";
}

// CR LF counts as one break, and a lone CR or lone LF counts as one each: "a\r\nb\nc" has 2.
std::size_t LineBreaks(const std::u16string& text) {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
      ++breaks;
  }
  return breaks;
}

// Where a placeholder of another tool starts ("%s", "%d", "%%", "%1",
// "{0}") and its length; npos where none is.
std::size_t FindPlaceholder(const std::u16string& text, std::size_t* length) {
  // The scan stops one before the end, since each form needs at least two units. "%s", "%%" and
  // "%1" have length 2; "{12}" has length 4; "{x}", "{1" and a trailing "%" are not placeholders.
  // Only the first one found is returned.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const char16_t next = text[i + 1];
    if (text[i] == u'%' && (next == u'%' || (next >= u'1' && next <= u'9') ||
                            std::u16string(u"sdiuxXfcpSl").find(next) != std::u16string::npos)) {
      *length = 2;
      return i;
    }
    if (text[i] == u'{' && next >= u'0' && next <= u'9') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
      if (end < text.size() && text[end] == u'}') {
        *length = end - i + 1;
        return i;
      }
    }
  }
  return std::u16string::npos;
}

// "&eacute;", "&#233;", "&amp;": a reference that was escaped once more.
std::size_t FindEntity(const std::u16string& text, std::size_t* length) {
  // A named reference is ASCII letters and digits; a numeric one is "#", an optional "x" and
  // hexadecimal digits. Either kind needs a ';' within 12 units of the '&', so "&amp;" is found
  // with length 5 and a bare "&" in prose is not.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') continue;
    std::size_t end = i + 1;
    if (end < text.size() && text[end] == u'#') {
      ++end;
      if (end < text.size() && (text[end] == u'x' || text[end] == u'X')) ++end;
      while (end < text.size() && text[end] < 0x80 && IsHexDigit(text[end])) ++end;
    } else {
      // The check for below 0x80 keeps std::isalnum to ASCII values, so non-ASCII letters end the
      // name.
      while (end < text.size() && text[end] < 0x80 &&
             std::isalnum(static_cast<int>(text[end])) != 0)
        ++end;
    }
    if (end > i + 1 && end < text.size() && text[end] == u';' && end - i <= 12) {
      *length = end - i + 1;
      return i;
    }
  }
  return std::u16string::npos;
}

// Escapes of other formats: "\n", "\t", "\r", "\"", "\'", "\u00fc".
std::size_t FindEscape(const std::u16string& text, std::size_t* length) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'\\') continue;
    const char16_t next = text[i + 1];
    if (next == u'n' || next == u't' || next == u'r' || next == u'"' || next == u'\'') {
      *length = 2;
      return i;
    }
    if (next == u'u' && i + 5 < text.size() + 0 && i + 6 <= text.size()) {
      bool hex = true;
      for (std::size_t k = i + 2; k < i + 6; ++k)
        hex = hex && text[k] < 0x80 && IsHexDigit(text[k]);
      if (hex) {
        *length = 6;
        return i;
      }
    }
  }
  return std::u16string::npos;
}

// Checks one culture at a time against the whole file. It holds references to the file and the
// source texts and appends to *out, so all three must outlive it.
class CultureFindings {
 public:
  // One pass ahead of the checks records, for each LCID, the first culture that has it, and the
  // index of the last culture marked Neutral. The duplicate and override checks need both.
  CultureFindings(const FileCheck& file, const SourceTexts& source, std::vector<Finding>* out)
      : m_file(file), m_source(source), m_out(out) {
    for (std::size_t i = 0; i < file.cultures.size(); ++i) {
      // try_emplace leaves an existing entry alone, so a later culture with the same LCID never
      // replaces the first.
      m_firstWithLcid.try_emplace(file.cultures[i].lcid, i);
      if (file.cultures[i].neutral) m_lastNeutral = static_cast<long>(i);
    }
  }

  // The order of checks sets the order of the findings: LCID, identity, Neutral mark, pasting,
  // then keys, messages and ErrVSTCreateLib.
  void Check(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    CheckLcid(position);
    CheckIdentity(culture);
    CheckNeutral(position);
    CheckPasted(culture);
    // culture.keys.at throws when a built-in key is missing from the map, so CheckFile must enter
    // every built-in key, kAbsent included.
    for (const std::string& key : BuiltInKeys()) {
      const KeyUse use = culture.keys.at(key);
      // A key no box shows gets only a note, whether it is empty or absent, since the buttons do
      // not take their labels from it.
      if (!IsShownKey(key)) {
        if (use != KeyUse::kText) {
          Add(culture, culture.position, "carried-key-absent",
              key + (use == KeyUse::kEmpty ? " is empty" : " is absent") +
                  ": the catalog carries it but no box shows it, the buttons come from the style");
        }
      } else if (use == KeyUse::kAbsent) {
        Add(culture, culture.position, "key-absent",
            "lacks " + key + ": the built-in text is shown");
      } else if (use == KeyUse::kEmpty) {
        Add(culture, PositionOf(culture, key), "key-empty",
            key + " is empty: the built-in text is shown");
      }
    }
    // Each repeated key points at its last occurrence, the one the finding says is shown.
    for (const std::string& key : culture.repeatedKeys) {
      Add(culture, PositionOf(culture, key), "key-repeated",
          key + " is given more than once: the last one is shown");
    }
    // Comment and text nodes are skipped. A key missing from keys is not built in. Text checks run
    // only for shown keys whose text came from this culture itself, per origin, so a text the
    // reader took from elsewhere is not judged here.
    for (const MessageCheck& message : culture.messages) {
      if (!message.element) continue;
      const bool builtIn = culture.keys.count(message.key) != 0;
      if (!builtIn) {
        Add(culture, message.position, "not-a-key",
            "<" + message.key + "> is none of the keys: no box shows it");
      } else if (IsShownKey(message.key) && message.origin == CMsgCatalogReport::Origin::kCulture) {
        CheckText(culture, message);
      }
    }
    CheckCreateLib(culture);
  }

 private:
  // Every culture finding carries the file's path and role and the culture's index, which is
  // counted among the file's cultures, not its position in the vector.
  void Add(const CultureCheck& culture, Position position, const std::string& code,
           const std::string& text) {
    m_out->push_back(
        Finding{m_file.path, position, SeverityOf(code), code, text, m_file.role, culture.index});
  }

  // The last message with the key and a known line wins, matching the rule that the last one is
  // shown. Without such a message the culture's start tag is used.
  static Position PositionOf(const CultureCheck& culture, const std::string& key) {
    Position last = culture.position;
    for (const MessageCheck& message : culture.messages) {
      if (message.key == key && message.position.line > 0) last = message.position;
    }
    return last;
  }

  // At most one of the prefix, leading and zero-digit findings is given, in that order of
  // preference. The long, unassigned or no-user, and duplicate checks come after, each on its own.
  void CheckLcid(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    const std::string lcid = "LCID \"" + culture.lcidText + "\"";
    // A neutral culture may go without LCID, because it is reached by its mark and not by a user's
    // LCID. For it and for any other culture with no LCID text the other LCID checks are skipped,
    // the duplicate check included.
    if (culture.lcidText.empty()) {
      if (!culture.neutral)
        Add(culture, culture.position, "lcid-absent", "no LCID: it reads as 0, which no user has");
      return;
    }
    const bool assigned = platform::checker::IsAssignedLcid(culture.lcid);
    const std::string harmless = DigitsAfterHarmlessLead(culture.lcidText, culture.lcid);
    // "0x0407" with an assigned result is only a note: the x reads as a 0 digit, so it reads as
    // 0407, as meant.
    if (IsHexPrefixed(culture.lcidText) && assigned) {
      Add(culture, culture.position, "lcid-prefix",
          lcid + " reads as " + HexLcid(culture.lcid) + ": the x counts as a 0 digit");
    } else if (!culture.zeroDigits.empty() && !harmless.empty()) {
      Add(culture, culture.position, "lcid-leading",
          lcid + " reads as " + HexLcid(culture.lcid) + " as \"" + harmless +
              "\" does: what stands before the digits counts as 0 digits");
    } else if (!culture.zeroDigits.empty()) {
      Add(culture, culture.position, "lcid-zero-digits",
          lcid + " reads as " + HexLcid(culture.lcid) + ": \"" + culture.zeroDigits +
              "\" counts as a 0 digit" + (assigned ? MeantHint(culture.lcidText) : ""));
    }
    // Code points are counted, not bytes. A 0x-prefixed text of up to ten characters holds at most
    // eight digits, so it is left out.
    if (CodePoints(culture.lcidText).size() > 8 && !IsHexPrefixed(culture.lcidText)) {
      Add(culture, culture.position, "lcid-long",
          lcid + " has more than eight digits: it reads as " + HexLcid(culture.lcid));
    }
    if (!assigned) {
      Add(culture, culture.position, "lcid-unassigned",
          lcid + " reads as " + HexLcid(culture.lcid) + ", which no Windows locale has" +
              DecimalHint(culture.lcidText, culture.lcid) + MeantHint(culture.lcidText) +
              (culture.neutral ? ": no user gets it by its LCID" : ": no user gets this culture"));
    } else if (!culture.neutral && !platform::checker::IsUserLcid(culture.lcid)) {
      // The low 10 bits are the primary language, and 0x400 sets sublanguage 1. Worked example:
      // 0x0007 gives 0x0407, suggested only when some user has that LCID.
      const std::uint32_t regional = (culture.lcid & 0x3FF) | 0x400;
      const std::string name = platform::checker::LocaleNameOfLcid(culture.lcid);
      std::string hint;
      if (platform::checker::IsUserLcid(regional)) {
        hint = ": users of " + platform::checker::LocaleNameOfLcid(regional) + " have " +
               HexLcid(regional) + " (LCID=\"" + LcidDigits(regional) +
               "\"), one culture per region";
      }
      Add(culture, culture.position, "lcid-no-user",
          lcid + " reads as " + HexLcid(culture.lcid) + (name.empty() ? "" : " (" + name + ")") +
              ", a language without a region, which no user's locale has: no user gets "
              "this culture" +
              hint);
    }
    // at cannot throw here: the constructor entered every culture's LCID. A culture with a lower
    // index than the first one holding its LCID cannot exist, so only later ones are reported.
    const std::size_t first = m_firstWithLcid.at(culture.lcid);
    if (first < position) {
      Add(culture, culture.position, "lcid-duplicate",
          lcid + " reads as " + HexLcid(culture.lcid) + " as culture " +
              std::to_string(m_file.cultures[first].index + 1) +
              " does, which is chosen first: this one never is");
    }
  }

  // What the culture says of itself beside its LCID: its Name, its
  // attributes' letter case.
  void CheckIdentity(const CultureCheck& culture) {
    // Attribute names are lowered to compare, so "lcid" and "NEUTRAL" are flagged, and the exact
    // spellings "LCID" and "Neutral" pass.
    for (const Attribute& attribute : culture.attributes) {
      std::string folded;
      for (char c : attribute.name)
        folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      const char* meant = folded == "lcid" ? "LCID" : folded == "neutral" ? "Neutral" : nullptr;
      if (meant == nullptr || attribute.name == meant) continue;
      Add(culture, culture.position, "attribute-case",
          attribute.name + "=\"" + attribute.value + "\" is not read: only " + meant +
              ", in this letter case, is" +
              (std::string(meant) == "LCID" ? ", so the culture has no LCID"
                                            : ", so the culture is not marked Neutral"));
    }
    // The Name check needs a Name, an LCID text, a Name that resolves to a locale, a different
    // LCID, and an LCID that is assigned; any of these missing ends it with no finding.
    if (!culture.hasName || culture.lcidText.empty()) return;
    const std::uint32_t named = platform::checker::LcidOfLocaleName(culture.nameText);
    if (named == 0 || named == culture.lcid || !platform::checker::IsAssignedLcid(culture.lcid))
      return;
    const std::string reads = platform::checker::LocaleNameOfLcid(culture.lcid);
    Add(culture, culture.position, "culture-name-mismatch",
        "Name=\"" + culture.nameText + "\" is " + HexLcid(named) + ", but LCID \"" +
            culture.lcidText + "\" reads as " + HexLcid(culture.lcid) +
            (reads.empty() ? "" : " (" + reads + ")") + ": users of " +
            (reads.empty() ? HexLcid(culture.lcid) : reads) +
            " get this culture, the program reads no Name");
  }

  // hasNeutral with neutral still false means the value was something other than "true" in some
  // letter case.
  void CheckNeutral(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    if (culture.hasNeutral && !culture.neutral) {
      Add(culture, culture.position, "neutral-not-read",
          "Neutral=\"" + culture.neutralText +
              "\" does not mark it: only \"true\", in any letter case, does");
    }
    if (!culture.neutral) return;
    // A later culture marked Neutral takes the mark, so each earlier one is reported once. Only
    // the last marked culture goes on to the neutral-file check.
    if (m_lastNeutral > static_cast<long>(position)) {
      Add(culture, culture.position, "neutral-overridden",
          "marked Neutral, but culture " +
              std::to_string(m_file.cultures[static_cast<std::size_t>(m_lastNeutral)].index + 1) +
              " is marked too and stands in instead");
    } else if (m_file.role == "neutral" && position > 0) {
      // In the neutral file the first culture is the fallback, so the last Neutral mark matters
      // only when it is not the first culture.
      const CultureCheck& first = m_file.cultures.front();
      Add(culture, culture.position, "neutral-file-first",
          "marked Neutral, but users who fall back to the neutral file get its first culture, " +
              std::to_string(first.index + 1) + " (LCID \"" + first.lcidText +
              "\"): the mark counts only where the message file cannot be read");
    }
  }

  // Finds the enclosing culture by its index and, within it, the last message under the enclosing
  // key, as that is the one shown. Lines are newlines plus one; when no such message is found, 0
  // characters and 1 line are reported.
  void CheckPasted(const CultureCheck& culture) {
    if (culture.enclosingCulture < 0) return;
    std::size_t length = 0;
    std::size_t lines = 1;
    for (const CultureCheck& outer : m_file.cultures) {
      if (outer.index != culture.enclosingCulture) continue;
      for (const MessageCheck& message : outer.messages) {
        if (message.key != culture.enclosingKey) continue;
        length = message.text.size();
        lines = 1;
        for (char16_t c : message.text) lines += c == u'\n';
      }
    }
    Add(culture, culture.position, "culture-pasted",
        "a Culture inside <" + culture.enclosingKey + "> of culture " +
            std::to_string(culture.enclosingCulture + 1) + ": that text shows it whole (" +
            Count(length, "character", "characters") + ", " + Count(lines, "line", "lines") + ")");
  }

  // Markup is '<' followed by '/' or an ASCII letter, so "1 < 2" is not taken. The quote runs from
  // '<' through '>' but stops at 24 units, and only the first such place is reported.
  void CheckText(const CultureCheck& culture, const MessageCheck& message) {
    const std::u16string& text = message.text;
    // The text's own start where it is known, else the message's start tag.
    const Position at = message.textPosition.line > 0 ? message.textPosition : message.position;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      const char16_t next = text[i + 1];
      if (text[i] == u'<' &&
          (next == u'/' || (next < 0x80 && std::isalpha(static_cast<int>(next))))) {
        Add(culture, message.position, "text-markup",
            message.key + " holds markup, which a box shows as written: \"" +
                Utf8FromUtf16(
                    text.substr(i, std::min<std::size_t>(text.find(u'>', i) - i + 1, 24))) +
                "\"");
        break;
      }
    }
    // LackedInAnsiCodePage fills codePage with the code page it checked against, and the message
    // names it.
    unsigned codePage = 0;
    const std::u16string lacked =
        platform::checker::LackedInAnsiCodePage(culture.lcid, text, &codePage);
    if (!lacked.empty()) {
      Add(culture, message.position, "code-page-lacks",
          message.key + " holds \"" + Utf8FromUtf16(lacked) + "\", which code page " +
              std::to_string(codePage) + " of " + HexLcid(culture.lcid) +
              " lacks: on Windows each shows as \"?\"");
    }
    // A pasted culture is its own finding (culture-pasted), its text no text.
    if (message.childElement == Utf8FromUtf16(messagefile::kCultureTag)) return;
    // Any other child element is reported, since its content is lost and the texts on each side of
    // it join.
    if (!message.childElement.empty()) {
      Add(culture, message.position, "text-markup",
          message.key + " holds an element <" + message.childElement +
              ">, which is no text: it vanishes and the texts around it run together");
    }
    // Escape, entity and placeholder each report only the first occurrence, with its quoted form.
    std::size_t length = 0;
    std::size_t found = FindEscape(text, &length);
    if (found != std::u16string::npos) {
      // The character after the backslash picks the advice: "\n" means a real line break should be
      // written, and anything else means the character itself.
      const bool lineBreak = text[found + 1] == u'n';
      Add(culture, message.position, "text-escape",
          message.key + " holds " + Quoted(text, found, length) +
              ", which a box shows as written: " +
              (lineBreak ? "a line break is written as a line break"
                         : "the character is written as itself"));
    }
    found = FindEntity(text, &length);
    if (found != std::u16string::npos) {
      Add(culture, at, "text-entity",
          message.key + " holds " + Quoted(text, found, length) +
              ", which a box shows as written: it was escaped twice (&amp;" +
              Utf8FromUtf16(text.substr(found + 1, length - 1)) +
              " in the file); write the character itself");
    }
    found = FindPlaceholder(text, &length);
    // ErrVSTCreateLib is formatted with the error code, so its placeholders are judged by
    // CheckCreateLib instead.
    if (found != std::u16string::npos && message.key != "ErrVSTCreateLib") {
      Add(culture, at, "text-placeholder",
          message.key + " holds " + Quoted(text, found, length) +
              ", which a box shows as written: this text is never formatted");
    }
    // std::all_of holds on an empty range, so an empty text is reported here too, with 0
    // characters. A text that is not blank is compared with the source.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return IsWhite(c); })) {
      Add(culture, at, "text-blank",
          message.key + " is white space alone (" + Count(text.size(), "character", "characters") +
              "): the box shows nothing readable");
    } else {
      CompareWithSource(culture, message, at);
    }
  }

  // The source is known by role and culture index, so the same index in another file is not the
  // source.
  bool IsSource(const CultureCheck& culture) const {
    return m_source.role == m_file.role && m_source.culture == culture.index;
  }

  // Returns at once when there is no source, when this culture is the source, or when the source
  // has no text for the key.
  void CompareWithSource(const CultureCheck& culture, const MessageCheck& message, Position at) {
    if (!m_source.present || IsSource(culture)) return;
    const auto source = m_source.texts.find(message.key);
    if (source == m_source.texts.end()) return;
    const std::u16string& text = message.text;
    const std::u16string& original = source->second;
    std::vector<std::string> differences;
    const std::size_t breaks = LineBreaks(text);
    const std::size_t sourceBreaks = LineBreaks(original);
    if (breaks != sourceBreaks) {
      differences.push_back("has " + Count(breaks, "line break", "line breaks") +
                            " where the source text has " + std::to_string(sourceBreaks));
    }
    // Only the first and last code units are looked at, each with IsWhite.
    auto leading = [](const std::u16string& t) { return !t.empty() && IsWhite(t.front()); };
    auto trailing = [](const std::u16string& t) { return !t.empty() && IsWhite(t.back()); };
    if (leading(text) != leading(original)) {
      differences.push_back(leading(text)
                                ? "begins with white space, the source text does not"
                                : "does not begin with white space as the source text does");
    }
    if (trailing(text) != trailing(original)) {
      differences.push_back(trailing(text)
                                ? "ends with white space, the source text does not"
                                : "does not end with white space as the source text does");
    }
    if (!differences.empty()) {
      std::string joined;
      for (const std::string& each : differences) joined += (joined.empty() ? "" : "; ") + each;
      Add(culture, at, "text-whitespace",
          message.key + " " + joined + ": the box shows the breaks and spaces as they are");
    }
    // A product name in the title stays as it is in every language, and so
    // may a word or a code; a sentence is translated.
    const auto letters = std::count_if(text.begin(), text.end(), [](char16_t c) {
      return c >= 0x80 || std::isalpha(static_cast<int>(c)) != 0;
    });
    // A note needs a text equal to the source with at least four letters and a space, so single
    // words and the title are left out. The two primary languages must also differ: 0x0407 and
    // 0x0807 share 0x07, so no note is given between them.
    if (message.key != "MsgBoxTitle" && text == original && letters >= 4 &&
        text.find(u' ') != std::u16string::npos &&
        (culture.lcid & 0x3FF) != (m_source.lcid & 0x3FF)) {
      Add(culture, at, "text-untranslated",
          message.key + " is the source text as it is: maybe not translated yet");
    }
  }

  // FormatWithOneString formats the narrow text with the code "-5" and records in use which
  // conversion took the code and how many '%' were shown as written.
  void CheckCreateLib(const CultureCheck& culture) {
    if (culture.createLibText.empty()) return;
    const Position at = PositionOf(culture, "ErrVSTCreateLib");
    CodeFormatUse use;
    FormatWithOneString(culture.createLibText, "-5", &use);
    // No conversion means the code never appears. Any conversion other than a plain %s, such as
    // "%5s", pads or cuts it.
    if (use.conversion.empty()) {
      Add(culture, at, "createlib-no-code",
          "ErrVSTCreateLib has no %s: the error code is not shown");
    } else if (use.conversion != "%s") {
      Add(culture, at, "createlib-conversion",
          "ErrVSTCreateLib takes the code through \"" + use.conversion + "\": it is padded or cut");
    }
    if (use.percentsAsWritten > 0) {
      Add(culture, at, "createlib-percent",
          "ErrVSTCreateLib shows " + std::to_string(use.percentsAsWritten) +
              " '%' as written: only the first %s takes the code, and %% gives a percent sign");
    }
  }

  // References to the file and source passed in. The vector is not owned, only appended to.
  const FileCheck& m_file;
  const SourceTexts& m_source;
  std::vector<Finding>* m_out;
  std::map<std::uint32_t, std::size_t> m_firstWithLcid;  // each LCID's first culture
  long m_lastNeutral = -1;                               // the last culture marked Neutral
};

// File-level findings, each with culture index -1. An encoding finding needs non-ASCII bytes under
// a declared single-byte encoding, and then the first of three cases that fits: all UTF-8, partly
// UTF-8 from a given point, or bytes recognised as another named encoding.
void LayoutFindings(const FileCheck& file, std::vector<Finding>* findings) {
  const FileLayout& layout = file.layout;
  const std::string declared = "the file declares " + layout.declaredEncoding;
  auto add = [&](Position at, const std::string& code, const std::string& text) {
    findings->push_back(Finding{file.path, at, SeverityOf(code), code, text, file.role, -1});
  };
  if (layout.nonAscii && platform::checker::IsSingleByteEncoding(layout.declaredEncoding)) {
    if (layout.validUtf8) {
      add(layout.firstNonAscii, "declared-encoding-mismatch",
          declared + " but its bytes are UTF-8: each accented letter shows as two or three others");
    } else if (layout.utf8Sequences > 0) {
      add(layout.firstUtf8Sequence, "declared-encoding-mismatch",
          declared + " but part of it is UTF-8, from here on (" +
              Count(layout.utf8Sequences, "character", "characters") +
              "): each of them shows as two or three others");
    } else if (!layout.bytesAre.empty()) {
      add(layout.firstNonAscii, "declared-encoding-mismatch",
          declared + " but its bytes are " + layout.bytesAre +
              ": its letters show as others (write encoding=\"" + layout.bytesAre + "\")");
    }
  }
  for (const CommentedTag& commented : layout.commentedCultures) {
    add(commented.position, "culture-commented",
        "a culture inside a comment, " + commented.text +
            " ...: it is no culture, and its users get the neutral one");
  }
  // Every misnamed culture is an error, with its severity fixed here instead of looked up.
  for (const NearCulture& misnamed : file.nearCultures) {
    findings->push_back(
        Finding{file.path, misnamed.position, Severity::kError, "culture-misnamed",
                "<" + misnamed.name +
                    "> is no culture: only elements named exactly Culture are, so its users "
                    "get another culture",
                file.role, -1});
  }
}

// What the bytes of a file that could not be read tell of why: another
// encoding than the declared one, or an end inside an element or a character.
std::string Diagnosis(const FileCheck& file) {
  // Nothing is said unless the bytes were scanned. An encoding mismatch and the way the file ends
  // can both be added, in that order.
  const FileLayout& layout = file.layout;
  if (!layout.scanned) return std::string();
  std::string said;
  const std::string declared = layout.declaredEncoding.empty()
                                   ? std::string("UTF-8 (none declared)")
                                   : layout.declaredEncoding;
  if (!layout.bytesAre.empty()) {
    said += " (declared " + declared + ", the bytes are " + layout.bytesAre + ")";
  }
  if (layout.endsInsideCharacter) {
    said += " (the file ends inside a character: truncated?)";
  } else if (!layout.openAtEnd.empty()) {
    // openAtEnd holds indices into tags, and its last entry is the innermost element still open at
    // the end.
    const StartTag& open = layout.tags[layout.openAtEnd.back()];
    said += " (the file ends inside <" + open.name + "> of line " +
            std::to_string(open.position.line) + ": truncated?)";
  }
  return said;
}

}  // namespace

// Files are taken in the given order, and unread or culture-less ones are skipped. A message file
// gives its last culture marked Neutral. A neutral file gives its first culture, but only when no
// culture was found yet. The first file that gives a culture ends the search and records its role.
SourceTexts SourceOf(const std::vector<FileCheck>& files) {
  SourceTexts source;
  const CultureCheck* culture = nullptr;
  for (const FileCheck& file : files) {
    if (!file.read || file.cultures.empty()) continue;
    if (file.role == "message") {
      for (const CultureCheck& each : file.cultures) {
        if (each.neutral) culture = &each;
      }
    } else if (culture == nullptr && file.role == "neutral") {
      culture = &file.cultures.front();
    }
    if (culture != nullptr) {
      source.role = file.role;
      break;
    }
  }
  // With no culture found, present stays false and CompareWithSource does nothing.
  if (culture == nullptr) return source;
  source.present = true;
  source.culture = culture->index;
  source.lcid = culture->lcid;
  for (const MessageCheck& message : culture->messages) {
    // Only shown keys whose text is the culture's own and not a pasted culture go into the source;
    // a repeated key keeps its last text.
    if (message.element && IsShownKey(message.key) &&
        message.origin == CMsgCatalogReport::Origin::kCulture &&
        message.childElement != Utf8FromUtf16(messagefile::kCultureTag)) {
      source.texts[message.key] = message.text;
    }
  }
  return source;
}

const std::vector<FindingKind>& FindingKinds() { return kKinds; }

// kNote, and any value outside the three, gives "note".
const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      break;
  }
  return "note";
}

namespace {

// On Linux a user's code set may lack characters the Windows code page has
// (de_DE.ISO-8859-1 and "€"): the program's own conversion shows each as "?".
void CodeSetFindings(const BoxCheck& box, const std::vector<FileCheck>& files,
                     std::vector<Finding>* findings) {
  // Only the culture the user's box chose is checked. An empty code set from UserCodeSet skips the
  // check.
  if (!box.cultureChosen) return;
  const std::string codeSet = platform::checker::UserCodeSet();
  if (codeSet.empty()) return;
  for (const FileCheck& file : files) {
    if (file.path != box.culturePath || !file.read || box.cultureIndex < 0 ||
        static_cast<std::size_t>(box.cultureIndex) >= file.cultures.size()) {
      continue;
    }
    const CultureCheck& culture = file.cultures[static_cast<std::size_t>(box.cultureIndex)];
    std::map<std::string, const MessageCheck*> shown;
    for (const MessageCheck& message : culture.messages) {
      // The map keeps the last message per key, the one shown, and orders the findings by key.
      if (message.element && IsShownKey(message.key)) shown[message.key] = &message;
    }
    for (const auto& each : shown) {
      const auto origin = box.origins.find(each.first);
      // A key whose box text did not come from this culture is skipped, since the box does not
      // show this text.
      if (origin == box.origins.end() || origin->second != CMsgCatalogReport::Origin::kCulture)
        continue;
      const std::u16string& text = each.second->text;
      std::u16string lacked;
      // Each character is converted on its own, as a surrogate pair where it is one. ASCII is
      // skipped, and a character already listed is listed once. A conversion that gives "?" marks
      // a lacking character; an ASCII "?" never reaches this test.
      for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t units = 1;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) units = 2;
        const std::u16string one = text.substr(i, units);
        i += units - 1;
        if (one[0] < 0x80 || lacked.find(one) != std::u16string::npos) continue;
        if (platform::NarrowFromWide(one) == "?") lacked += one;
      }
      if (lacked.empty()) continue;
      const MessageCheck& message = *each.second;
      findings->push_back(Finding{
          file.path, message.textPosition.line > 0 ? message.textPosition : message.position,
          Severity::kWarning, "code-set-lacks",
          message.key + " holds \"" + Utf8FromUtf16(lacked) + "\", which the code set " + codeSet +
              " of the user's locale lacks: on Linux each shows as \"?\"",
          file.role, culture.index});
    }
  }
}

}  // namespace

// Maps a read failure to its code in kKinds. kNone gives "read", which has no row; FileFindings
// asks for a code only when the file was not read.
std::string ReasonCode(const platform::XmlLoadError& error) {
  switch (error.reason) {
    case Reason::kNone:
      return "read";
    case Reason::kMissing:
      return "missing";
    case Reason::kNotAFile:
      return "not-a-file";
    case Reason::kTooLarge:
      return "too-large";
    case Reason::kDocumentType:
      return "doctype";
    case Reason::kTooManyAttributes:
      return "too-many-attributes";
    case Reason::kEncoding:
      return "encoding";
    case Reason::kNotWellFormed:
      return "not-well-formed";
    case Reason::kUnknown:
      break;
  }
  return "unreadable";
}

// An empty path is reported before the reason, since then no file was tried.
std::string ReasonText(const FileCheck& file) {
  const platform::XmlLoadError& error = file.error;
  if (file.path.empty()) return "no file is named: the settings do not give its path";
  switch (error.reason) {
    case Reason::kNone:
      return "read";
    case Reason::kMissing:
      return "missing: no file at this path";
    case Reason::kNotAFile:
      return "not a file";
    case Reason::kTooLarge:
      // Integer division by 1024 * 1024 gives whole MiB, rounded down.
      return "too large: above " +
             std::to_string(platform::kMaxMessageFileBytes / (std::uint64_t{1024} * 1024)) + " MiB";
    case Reason::kDocumentType:
      return "a document type is declared (<!DOCTYPE ...>), which both readers refuse";
    case Reason::kTooManyAttributes:
      return "a start tag has more than " + std::to_string(platform::kMaxAttributesPerStartTag) +
             " attributes";
    case Reason::kEncoding:
      return "encoding not read" + Place(error) + Detail(error);
    case Reason::kNotWellFormed:
      return "not well formed" + Place(error) + Detail(error);
    case Reason::kUnknown:
      break;
  }
  return "cannot be read" + Detail(error);
}

// A neutral file that is neither named nor expected gives no findings. An unread file gives a
// single finding and nothing more. Otherwise the layout findings come first, then a no-culture
// error if there are no cultures, then the findings of each culture in file order.
std::vector<Finding> FileFindings(const FileCheck& file, bool neutralExpected,
                                  const SourceTexts& source) {
  std::vector<Finding> findings;
  const bool message = file.role == "message";
  if (file.path.empty() && !message && !neutralExpected) return findings;
  if (!file.read) {
    // An empty path is "not-named" whatever the reader's error holds.
    const std::string code = file.path.empty() ? "not-named" : ReasonCode(file.error);
    findings.push_back(Finding{file.path, Position{file.error.line, file.error.column},
                               SeverityOf(code), code,
                               ReasonText(file) + Diagnosis(file) +
                                   (message ? ": the neutral message file is read instead"
                                            : ": where boxes need it, they show built-in texts"),
                               file.role, -1});
    return findings;
  }
  LayoutFindings(file, &findings);
  if (file.cultures.empty()) {
    findings.push_back(
        Finding{file.path, Position{}, Severity::kError, "no-culture",
                message ? "no Culture element: boxes use the first culture of the neutral file"
                        : "no Culture element: where boxes need it, they show built-in texts",
                file.role, -1});
  }
  CultureFindings cultures(file, source, &findings);
  for (std::size_t i = 0; i < file.cultures.size(); ++i) cultures.Check(i);
  return findings;
}

// The code set findings come first. Neither user finding carries a path, and both use the role
// "user" and index -1; a chosen culture reached any other way than by the user's LCID counts as
// the neutral one.
std::vector<Finding> BoxFindings(const BoxCheck& box, const std::vector<FileCheck>& files) {
  std::vector<Finding> findings;
  CodeSetFindings(box, files, &findings);
  const std::string user = "a user of " + HexLcid(box.lcid);
  if (!box.cultureChosen) {
    findings.push_back(Finding{std::string(), Position{}, Severity::kError, "user-built-in",
                               user + " gets no culture: every text is built in", "user", -1});
  } else if (box.choice != CMsgCatalogReport::Choice::kUserLCID) {
    findings.push_back(Finding{
        std::string(), Position{}, Severity::kError, "user-no-culture",
        "no culture has " + HexLcid(box.lcid) + ": " + user + " gets the neutral one", "user", -1});
  }
  return findings;
}

// An unread message file decides the status before any finding is looked at. Then any error or
// warning gives kFallsBack, and notes alone give kClean.
int ExitStatusOf(const FileCheck& message, const std::vector<Finding>& findings) {
  if (!message.read) return kUnreadable;
  for (const Finding& finding : findings) {
    if (finding.severity != Severity::kNote) return kFallsBack;
  }
  return kClean;
}

}  // namespace msgcheck
