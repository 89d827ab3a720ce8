#include "msgcheck/Findings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "messages/CodeFormat.h"
#include "msgcheck/Text.h"
#include "platform/CheckerSystem.h"
#include "platform/MessageFileLimits.h"
#include "platform/StartTagScan.h"

namespace msgcheck {
namespace {

using Reason = platform::XmlLoadError::Reason;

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
    {"carried-key-absent", Severity::kNote,
     "a culture lacks MsgBoxOK, which the catalog carries but no box shows"},
    // The checker's own control: suppressions, baselines, thresholds.
    {"completeness-low", Severity::kError,
     "a culture's shown keys are translated below --min-completeness"},
    {"suppression-unused", Severity::kNote, "an inline suppression silences nothing"},
    {"baseline-absent", Severity::kNote, "a baseline entry matches no finding any more"},
};

Severity SeverityOf(const std::string& code) {
  for (const FindingKind& kind : kKinds) {
    if (code == kind.code) return kind.severity;
  }
  return Severity::kError;
}

std::string Place(const platform::XmlLoadError& error) {
  if (error.line <= 0) return std::string();
  return " at line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
}

std::string Detail(const platform::XmlLoadError& error) {
  return error.detail.empty() ? std::string() : ": " + Utf8FromUtf16(error.detail);
}

// "1031" read as decimal, where that is an identifier: a likely slip.
std::string DecimalHint(const std::string& text, std::uint32_t lcid) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return "";
  const auto decimal = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
  if (decimal == lcid || !platform::checker::IsAssignedLcid(decimal)) return "";
  return " (written in decimal? " + text + " is " + HexLcid(decimal) + ")";
}

// "0x" and hexadecimal digits: the x reads as a leading 0 digit.
bool IsHexPrefixed(const std::string& text) {
  return text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
         (text[1] == 'x' || text[1] == 'X') &&
         text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

bool IsSingleByteEncoding(const std::string& declared) {
  std::string name;
  for (char c : declared)
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return name.compare(0, 8, "iso-8859") == 0 || name.compare(0, 7, "latin-1") == 0 ||
         name == "latin1" || name.compare(0, 7, "windows") == 0 || name.compare(0, 2, "cp") == 0 ||
         name == "us-ascii" || name == "ascii";
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

class CultureFindings {
 public:
  CultureFindings(const FileCheck& file, std::vector<Finding>* out) : m_file(file), m_out(out) {}

  void Check(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    CheckLcid(position);
    CheckNeutral(position);
    CheckPasted(culture);
    for (const std::string& key : BuiltInKeys()) {
      const KeyUse use = culture.keys.at(key);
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
    for (const std::string& key : culture.repeatedKeys) {
      Add(culture, PositionOf(culture, key), "key-repeated",
          key + " is given more than once: the last one is shown");
    }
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
  void Add(const CultureCheck& culture, Position position, const std::string& code,
           const std::string& text) {
    m_out->push_back(
        Finding{m_file.path, position, SeverityOf(code), code, text, m_file.role, culture.index});
  }

  static Position PositionOf(const CultureCheck& culture, const std::string& key) {
    Position last = culture.position;
    for (const MessageCheck& message : culture.messages) {
      if (message.key == key && message.position.line > 0) last = message.position;
    }
    return last;
  }

  void CheckLcid(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    const std::string lcid = "LCID \"" + culture.lcidText + "\"";
    if (culture.lcidText.empty()) {
      if (!culture.neutral)
        Add(culture, culture.position, "lcid-absent", "no LCID: it reads as 0, which no user has");
      return;
    }
    if (IsHexPrefixed(culture.lcidText) && platform::checker::IsAssignedLcid(culture.lcid)) {
      Add(culture, culture.position, "lcid-prefix",
          lcid + " reads as " + HexLcid(culture.lcid) + ": the x counts as a 0 digit");
    } else if (!culture.zeroDigits.empty()) {
      Add(culture, culture.position, "lcid-zero-digits",
          lcid + " reads as " + HexLcid(culture.lcid) + ": \"" + culture.zeroDigits +
              "\" counts as a 0 digit");
    }
    if (culture.lcidText.size() > 8 && !IsHexPrefixed(culture.lcidText)) {
      Add(culture, culture.position, "lcid-long",
          lcid + " has more than eight digits: it reads as " + HexLcid(culture.lcid));
    }
    if (!platform::checker::IsAssignedLcid(culture.lcid)) {
      Add(culture, culture.position, "lcid-unassigned",
          lcid + " reads as " + HexLcid(culture.lcid) + ", which no Windows locale has" +
              DecimalHint(culture.lcidText, culture.lcid) +
              (culture.neutral ? ": no user gets it by its LCID" : ": no user gets this culture"));
    }
    for (std::size_t earlier = 0; earlier < position; ++earlier) {
      const CultureCheck& first = m_file.cultures[earlier];
      if (first.lcid == culture.lcid) {
        Add(culture, culture.position, "lcid-duplicate",
            lcid + " reads as " + HexLcid(culture.lcid) + " as culture " +
                std::to_string(first.index + 1) +
                " does, which is chosen first: this one never is");
        break;
      }
    }
  }

  void CheckNeutral(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    if (culture.hasNeutral && !culture.neutral) {
      Add(culture, culture.position, "neutral-not-read",
          "Neutral=\"" + culture.neutralText +
              "\" does not mark it: only \"true\", in any letter case, does");
    }
    if (!culture.neutral) return;
    for (std::size_t later = position + 1; later < m_file.cultures.size(); ++later) {
      if (m_file.cultures[later].neutral) {
        Add(culture, culture.position, "neutral-overridden",
            "marked Neutral, but culture " + std::to_string(m_file.cultures[later].index + 1) +
                " is marked too and stands in instead");
        break;
      }
    }
  }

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

  void CheckText(const CultureCheck& culture, const MessageCheck& message) {
    const std::u16string& text = message.text;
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
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      const char16_t next = text[i + 1];
      if (text[i] == u'\\' && (next == u'n' || next == u't' || next == u'r')) {
        Add(culture, message.position, "text-escape",
            message.key + " holds \"\\" + std::string(1, static_cast<char>(next)) +
                "\", which a box shows as written: a line break is written as a line break");
        break;
      }
    }
    unsigned codePage = 0;
    const std::u16string lacked =
        platform::checker::LackedInAnsiCodePage(culture.lcid, text, &codePage);
    if (!lacked.empty()) {
      Add(culture, message.position, "code-page-lacks",
          message.key + " holds \"" + Utf8FromUtf16(lacked) + "\", which code page " +
              std::to_string(codePage) + " of " + HexLcid(culture.lcid) +
              " lacks: on Windows each shows as \"?\"");
    }
  }

  void CheckCreateLib(const CultureCheck& culture) {
    if (culture.createLibText.empty()) return;
    const Position at = PositionOf(culture, "ErrVSTCreateLib");
    CodeFormatUse use;
    FormatWithOneString(culture.createLibText, "-5", &use);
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

  const FileCheck& m_file;
  std::vector<Finding>* m_out;
};

void LayoutFindings(const FileCheck& file, std::vector<Finding>* findings) {
  const FileLayout& layout = file.layout;
  if (layout.nonAscii && layout.validUtf8 && IsSingleByteEncoding(layout.declaredEncoding)) {
    findings->push_back(
        Finding{file.path, layout.firstNonAscii, Severity::kWarning, "declared-encoding-mismatch",
                "the file declares " + layout.declaredEncoding +
                    " but its bytes are UTF-8: each accented letter shows as two or three others",
                file.role, -1});
  }
  for (const NearCulture& misnamed : file.nearCultures) {
    findings->push_back(
        Finding{file.path, misnamed.position, Severity::kError, "culture-misnamed",
                "<" + misnamed.name +
                    "> is no culture: only elements named exactly Culture are, so its users "
                    "get another culture",
                file.role, -1});
  }
}

}  // namespace

const std::vector<FindingKind>& FindingKinds() { return kKinds; }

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

std::vector<Finding> FileFindings(const FileCheck& file, bool neutralExpected) {
  std::vector<Finding> findings;
  const bool message = file.role == "message";
  if (file.path.empty() && !message && !neutralExpected) return findings;
  if (!file.read) {
    const std::string code = file.path.empty() ? "not-named" : ReasonCode(file.error);
    findings.push_back(
        Finding{file.path, Position{file.error.line, file.error.column}, SeverityOf(code), code,
                ReasonText(file) + (message ? ": the neutral message file is read instead"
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
  CultureFindings cultures(file, &findings);
  for (std::size_t i = 0; i < file.cultures.size(); ++i) cultures.Check(i);
  return findings;
}

std::vector<Finding> BoxFindings(const BoxCheck& box) {
  std::vector<Finding> findings;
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

int ExitStatusOf(const FileCheck& message, const std::vector<Finding>& findings) {
  if (!message.read) return kUnreadable;
  for (const Finding& finding : findings) {
    if (finding.severity != Severity::kNote) return kFallsBack;
  }
  return kClean;
}

}  // namespace msgcheck
