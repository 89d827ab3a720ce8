/*
 * Turns a Report into one of three texts: a human listing, one JSON object, or a SARIF 2.1.0 log.
 * The human listing has findings in compiler form, followed by the file, box, user, statistics,
 * picture and baseline sections. Every section writer appends to one output string, and the
 * Report's has* flags choose which sections appear, always in a fixed order. Findings and
 * fingerprints, and known and knownFingerprints, are paired by index, so each pair must have the
 * same length. Values shown to a person pass through TerminalSafe, and values written to JSON pass
 * through JsonString.
 */
#include "msgcheck/Report.h"

#include <algorithm>
#include <cstdio>

#include "messages/CodeFormat.h"
#include "msgcheck/Text.h"
#include "platform/CheckerSystem.h"
#include "platform/TerminalText.h"

namespace msgcheck {

// Taken from the build's TELLAN_VERSION macro; SARIF writes it as the driver version.
const char kVersion[] = TELLAN_VERSION;

namespace {

// Column widths for Padded in the human tables: row labels, key names, origins, and the box text
// that ShortText cuts.
constexpr std::size_t kLabelWidth = 14;
constexpr std::size_t kKeyWidth = 24;
constexpr std::size_t kOriginWidth = 13;
constexpr std::size_t kTextWidth = 44;
// The JSON report's form; raised whenever a member changes meaning or goes.
constexpr int kJsonSchemaVersion = 2;
// The code a box for ErrVSTCreateLib is shown with in the example.
const char kExampleCode[] = "-5";

// Gives the JSON token for a key's use. kAbsent, like any value outside the switch, falls through
// to "absent", so every path returns a string.
std::string KeyUseName(KeyUse use) {
  switch (use) {
    case KeyUse::kText:
      return "text";
    case KeyUse::kEmpty:
      return "empty";
    case KeyUse::kAbsent:
      break;
  }
  return "absent";
}

// The human and JSON wording for where a key's text came from; kBuiltInWhole falls through to the
// last wording.
std::string OriginName(CMsgCatalogReport::Origin origin) {
  switch (origin) {
    case CMsgCatalogReport::Origin::kCulture:
      return "culture";
    case CMsgCatalogReport::Origin::kBuiltInForEmpty:
      return "built-in, empty in the culture";
    case CMsgCatalogReport::Origin::kBuiltInForAbsent:
      return "built-in, absent from the culture";
    case CMsgCatalogReport::Origin::kBuiltInWhole:
      break;
  }
  return "built-in, no culture";
}

// The wording for people; ChoiceCode gives the JSON and SARIF token for the same choice.
std::string ChoiceName(CMsgCatalogReport::Choice choice) {
  switch (choice) {
    case CMsgCatalogReport::Choice::kUserLCID:
      return "the user's LCID";
    case CMsgCatalogReport::Choice::kNeutralMark:
      return "marked Neutral";
    case CMsgCatalogReport::Choice::kNeutralFileFirst:
      break;
  }
  return "first culture of the neutral file";
}

std::string ChoiceCode(CMsgCatalogReport::Choice choice) {
  switch (choice) {
    case CMsgCatalogReport::Choice::kUserLCID:
      return "user-lcid";
    case CMsgCatalogReport::Choice::kNeutralMark:
      return "neutral-mark";
    case CMsgCatalogReport::Choice::kNeutralFileFirst:
      break;
  }
  return "neutral-file-first";
}

// Lists the shown keys whose use in the culture is not kText, so both empty and absent keys count
// as lacking. A culture that lacks only one key K yields "lacks K".
std::string CultureSummary(const CultureCheck& culture) {
  std::string lacks;
  for (const std::string& key : BuiltInKeys()) {
    // at() throws if the culture's key map lacks a built-in key.
    if (!IsShownKey(key) || culture.keys.at(key) == KeyUse::kText) continue;
    lacks += (lacks.empty() ? "" : ", ") + key;
  }
  return lacks.empty() ? "every shown key" : "lacks " + lacks;
}

// Any role other than "message" is labelled the neutral file.
std::string FileLabel(const std::string& role) {
  return role == "message" ? "message file" : "neutral file";
}

std::string FileName(const std::string& path) {
  // Splits at the last slash of either kind, so Windows and POSIX paths both give the file name; a
  // path with no slash is returned whole.
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every exit status other than kClean and kFallsBack reads as an unreadable message file.
std::string StatusText(int status) {
  switch (status) {
    case kClean:
      return "no error or warning";
    case kFallsBack:
      return "the files read, but users lose texts or see what was not meant";
    default:
      break;
  }
  return "the message file cannot be read at all";
}

// Adds an "s" to every count except exactly one: 0 gives "0 errors" and 1 gives "1 error".
std::string Counted(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string Shown(const std::string& text) { return platform::TerminalSafe(text); }

// "PATH:LINE:COL: error: TEXT [code]", as compilers and msgfmt write it.
// Every value from a file or a file name passes through Shown: one finding
// stays one line, whatever the file holds.
std::string CompilerLine(const Finding& finding) {
  // A finding with no path is placed at the tool's own name.
  std::string place = finding.path.empty() ? "tellan-msgcheck" : Shown(finding.path);
  if (!finding.path.empty() && finding.position.line > 0) {
    place += ":" + std::to_string(finding.position.line) + ":" +
             std::to_string(std::max(1L, finding.position.column));
  }
  return place + ": " + SeverityName(finding.severity) + ": " + Shown(finding.text) + " [" +
         Shown(finding.code) + "]\n";
}

// Writes one row for the file and, for a read file, one row per culture: its index counted from 1,
// the LCID text, the hex LCID, the Neutral mark and the keys it lacks.
void HumanFile(const FileCheck& file, std::string* out) {
  if (file.path.empty()) {
    *out += Padded(FileLabel(file.role), kLabelWidth) + "none named\n";
    return;
  }
  *out += Padded(FileLabel(file.role), kLabelWidth) + Shown(file.path) + "\n";
  // An unread file gets only its reason row and no culture rows.
  if (!file.read) {
    *out += Padded("", kLabelWidth) + Shown(ReasonText(file)) + "\n";
    return;
  }
  const std::size_t count = file.cultures.size();
  *out += Padded("", kLabelWidth) + "read: " + Counted(count, "culture") + "\n";
  for (const CultureCheck& culture : file.cultures) {
    // An empty lcidText is shown as "no LCID", while the hex column still prints culture.lcid.
    std::string lcid =
        culture.lcidText.empty() ? "no LCID" : "LCID \"" + Shown(culture.lcidText) + "\"";
    *out += Padded("  culture " + std::to_string(culture.index + 1), kLabelWidth) +
            Padded(lcid, 18) + Padded(HexLcid(culture.lcid), 12) +
            Padded(culture.neutral ? "Neutral" : "", 9) + CultureSummary(culture) + "\n";
  }
}

// States which culture a user of box.lcid gets, then writes one row per built-in key with the
// source of its text and the text itself, shortened to kTextWidth.
void HumanBox(const Report& report, std::string* out) {
  const BoxCheck& box = report.box;
  std::string user = "user " + HexLcid(box.lcid);
  if (!report.userLocale.empty()) user += " (" + Shown(report.userLocale) + ")";
  if (box.cultureChosen) {
    *out += user + ": culture " + std::to_string(box.cultureIndex + 1) + " of " +
            Shown(FileName(box.culturePath)) + ", " + ChoiceName(box.choice) + "\n";
  } else {
    *out += user + ": no culture, the built-in texts\n";
  }
  for (const std::string& key : BuiltInKeys()) {
    auto origin = box.origins.find(key);
    // A key with no recorded origin shows "?"; otherwise it shows the chosen culture's number or
    // "built-in".
    std::string from = origin == box.origins.end() ? "?"
                       : origin->second == CMsgCatalogReport::Origin::kCulture
                           ? "culture " + std::to_string(box.cultureIndex + 1)
                           : "built-in";
    // A key that no box shows is labelled "carried" whatever its origin, because no box displays
    // it.
    if (!IsShownKey(key)) from = "carried";
    *out += "  " + Padded(key, kKeyWidth) + Padded(from, kOriginWidth) +
            Shown(ShortText(platform::checker::Utf8FromNarrow(box.texts.at(key)), kTextWidth)) +
            "\n";
  }
}

// A negative culture index stands for the built-in texts, which have no file.
std::string CultureLabel(const CultureUsers& users) {
  if (users.culture < 0) return "built-in texts";
  return Shown(FileName(users.path)) + " culture " + std::to_string(users.culture + 1) + " (" +
         ChoiceName(users.choice) + ")";
}

void HumanStatistics(const Report& report, std::string* out) {
  *out += "completeness of the shown keys:\n";
  for (const CultureStatistics& culture : report.statistics) {
    // snprintf truncates a row longer than 160 bytes rather than overflowing. The %-Ns fields
    // align the columns, and the culture index is printed counted from 1.
    char line[160];
    (void)std::snprintf(line, sizeof line,
                        "  %-8s culture %-3ld %-10s %5.1f%%  %zu of %zu translated, %zu missing, "
                        "%zu as the source%s\n",
                        culture.file.c_str(), culture.culture + 1, HexLcid(culture.lcid).c_str(),
                        culture.completeness, culture.translated, culture.shown, culture.missing,
                        culture.identical, culture.source ? " (the source)" : "");
    *out += line;
  }
}

void HumanUsers(const Report& report, std::string* out) {
  *out += "who gets which culture:\n";
  // For each culture, writes the number of its locales on one row and the locales, separated by
  // spaces, on the next.
  for (const CultureUsers& users : report.users) {
    std::string list;
    for (const std::string& locale : users.locales)
      list += (list.empty() ? "" : " ") + Shown(locale);
    *out += "  " + CultureLabel(users) + ": " + Counted(users.locales.size(), "locale") + "\n" +
            "    " + list + "\n";
  }
}

// Every character outside ASCII as \u{XXXX}, for output that cannot show
// it; the lines stay as they are.
std::string EscapedNonAscii(const std::string& text) {
  std::string out;
  // Each line goes through TerminalSafe separately with escaping on, and the newline is put back
  // afterwards, so line breaks survive while other characters are escaped.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += platform::TerminalSafe(text.substr(start, end - start), true);
    // A newline is added only where the input had one, so a text with no final newline gains none.
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

// Writes one file object: role, path and read, and for an unread file the reason code, the error
// line and column, and the reason text. Then come the file's cultures, each with its index from 1,
// each built-in key's use, and otherElements.
void JsonFile(const FileCheck& file, std::string* out) {
  *out += "{\"role\":" + JsonString(file.role) + ",\"path\":" + JsonString(file.path) +
          ",\"read\":" + (file.read ? "true" : "false");
  // An unnamed file reports "not-named" instead of the reader's reason code.
  if (!file.read) {
    *out += ",\"reason\":" + JsonString(file.path.empty() ? "not-named" : ReasonCode(file.error)) +
            ",\"line\":" + std::to_string(file.error.line) +
            ",\"column\":" + std::to_string(file.error.column) +
            ",\"detail\":" + JsonString(ReasonText(file));
  }
  *out += ",\"cultures\":[";
  for (std::size_t i = 0; i < file.cultures.size(); ++i) {
    const CultureCheck& culture = file.cultures[i];
    if (i > 0) *out += ",";
    *out += "{\"index\":" + std::to_string(culture.index + 1) +
            ",\"line\":" + std::to_string(culture.position.line) +
            ",\"column\":" + std::to_string(culture.position.column) +
            ",\"lcidText\":" + JsonString(culture.lcidText) +
            ",\"lcid\":" + JsonString(HexLcid(culture.lcid)) +
            ",\"neutral\":" + (culture.neutral ? "true" : "false") + ",\"keys\":{";
    bool first = true;
    for (const std::string& key : BuiltInKeys()) {
      *out += std::string(first ? "" : ",") + JsonString(key) + ":" +
              JsonString(KeyUseName(culture.keys.at(key)));
      first = false;
    }
    *out += "},\"otherElements\":[";
    first = true;
    for (const MessageCheck& message : culture.messages) {
      // otherElements lists the element messages whose key is not one of the culture's built-in
      // keys, in order and with any duplicates kept.
      if (!message.element || culture.keys.count(message.key) != 0) continue;
      *out += (first ? "" : ",") + JsonString(message.key);
      first = false;
    }
    *out += "]}";
  }
  *out += "]}";
}

// Writes only the built-in keys whose shown flag equals shown, so the two calls split the keys
// between "box" and "carried" with no overlap.
void JsonKeyTexts(const BoxCheck& box, bool shown, std::string* out) {
  bool first = true;
  for (const std::string& key : BuiltInKeys()) {
    if (IsShownKey(key) != shown) continue;
    *out += std::string(first ? "" : ",") + JsonString(key) + ":" +
            JsonString(platform::checker::Utf8FromNarrow(box.texts.at(key)));
    first = false;
  }
}

// Each member starts with a comma, because JsonReport always writes "files" first.
void JsonBox(const Report& report, std::string* out) {
  const BoxCheck& box = report.box;
  *out += ",\"user\":{\"lcid\":" + JsonString(HexLcid(box.lcid));
  if (!report.userLocale.empty()) *out += ",\"locale\":" + JsonString(report.userLocale);
  // When no culture was chosen, file and culture are null and choice is "built-in", a token that
  // ChoiceCode never produces.
  if (box.cultureChosen) {
    *out += ",\"file\":" + JsonString(box.culturePath) +
            ",\"culture\":" + std::to_string(box.cultureIndex + 1) +
            ",\"choice\":" + JsonString(ChoiceCode(box.choice));
  } else {
    *out += ",\"file\":null,\"culture\":null,\"choice\":\"built-in\"";
  }
  // What a box shows, and what the catalog carries that no box shows.
  *out += "},\"box\":{";
  JsonKeyTexts(box, true, out);
  *out += "},\"carried\":{";
  JsonKeyTexts(box, false, out);
  *out += "},\"origins\":{";
  bool first = true;
  for (const std::string& key : BuiltInKeys()) {
    auto origin = box.origins.find(key);
    *out += std::string(first ? "" : ",") + JsonString(key) + ":" +
            JsonString(origin == box.origins.end() ? "?" : OriginName(origin->second));
    first = false;
  }
  // What ShowWithCode makes of the text, for one code.
  *out += "},\"createLibShown\":{\"code\":" + std::string(kExampleCode) + ",\"text\":" +
          JsonString(platform::checker::Utf8FromNarrow(
              FormatWithOneString(box.texts.at("ErrVSTCreateLib"), kExampleCode))) +
          "}";
}

void JsonStatistics(const Report& report, std::string* out) {
  *out += ",\"statistics\":[";
  for (std::size_t i = 0; i < report.statistics.size(); ++i) {
    const CultureStatistics& culture = report.statistics[i];
    // Completeness is printed with one decimal, for example 87.5; 16 bytes hold any such
    // percentage.
    char completeness[16];
    (void)std::snprintf(completeness, sizeof completeness, "%.1f", culture.completeness);
    *out += std::string(i > 0 ? "," : "") + "{\"file\":" + JsonString(culture.file) +
            ",\"culture\":" + std::to_string(culture.culture + 1) +
            ",\"lcid\":" + JsonString(HexLcid(culture.lcid)) +
            ",\"source\":" + (culture.source ? "true" : "false") +
            ",\"shown\":" + std::to_string(culture.shown) +
            ",\"translated\":" + std::to_string(culture.translated) +
            ",\"missing\":" + std::to_string(culture.missing) +
            ",\"identical\":" + std::to_string(culture.identical) +
            ",\"completeness\":" + completeness + "}";
  }
  *out += "]";
}

// The built-in texts, marked by a negative culture index, give a null file, a null culture and
// choice "built-in", as in JsonBox.
void JsonUsers(const Report& report, std::string* out) {
  *out += ",\"users\":[";
  for (std::size_t i = 0; i < report.users.size(); ++i) {
    const CultureUsers& users = report.users[i];
    *out += std::string(i > 0 ? "," : "") +
            "{\"file\":" + (users.culture < 0 ? std::string("null") : JsonString(users.path)) +
            ",\"culture\":" +
            (users.culture < 0 ? std::string("null") : std::to_string(users.culture + 1)) +
            ",\"choice\":" +
            JsonString(users.culture < 0 ? std::string("built-in") : ChoiceCode(users.choice)) +
            ",\"locales\":[";
    for (std::size_t j = 0; j < users.locales.size(); ++j) {
      *out += (j > 0 ? "," : "") + JsonString(users.locales[j]);
    }
    *out += "]}";
  }
  *out += "]";
}

// A path as a URI reference: relative paths stay relative, with '/' and
// percent-encoded bytes outside the unreserved ones.
std::string UriOf(const std::string& path) {
  std::string uri;
  // Needs at least three bytes, so "C:" alone is not treated as a drive path.
  const bool drive = path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  if (drive || (!path.empty() && path[0] == '/')) uri = "file://";
  if (drive) uri += "/";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Backslashes become '/'. Other bytes outside letters, digits, "-._~" and '/' are
    // percent-encoded one by one: a space gives %20, and each UTF-8 byte of a non-ASCII character
    // gets its own %XX.
    if (c == '\\') {
      uri += '/';
    } else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
               (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
               c == '/' || (drive && c == ':')) {
      uri += c;
    } else {
      // Four bytes hold '%', two hex digits and the terminator.
      char buffer[4];
      (void)std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(byte));
      uri += buffer;
    }
  }
  return uri;
}

// baselineState: "new", "unchanged" or "absent" with a baseline, else null.
std::string SarifResult(const Finding& finding, const std::string& fingerprint,
                        const char* baselineState) {
  const std::vector<FindingKind>& kinds = FindingKinds();
  long rule = 0;
  // ruleIndex is the position of the code in FindingKinds, the order in which SarifReport writes
  // its rules. An unknown code falls back to 0, and because the loop does not break, the last
  // match wins.
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (finding.code == kinds[k].code) rule = static_cast<long>(k);
  }
  std::string out = "{\"ruleId\":" + JsonString(finding.code) +
                    ",\"ruleIndex\":" + std::to_string(rule) +
                    ",\"level\":" + JsonString(SeverityName(finding.severity)) +
                    ",\"message\":{\"text\":" + JsonString(finding.text) + "}";
  // A finding with no path gets no locations member at all.
  if (!finding.path.empty()) {
    out += ",\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":" +
           JsonString(UriOf(finding.path)) + "}";
    // A region is written only for a known line, with the column raised to at least 1, as in
    // CompilerLine.
    if (finding.position.line > 0) {
      out += ",\"region\":{\"startLine\":" + std::to_string(finding.position.line) +
             ",\"startColumn\":" + std::to_string(std::max(1L, finding.position.column)) + "}";
    }
    out += "}}]";
  }
  // Code scanning matches results across runs by this, not by their lines.
  out += ",\"partialFingerprints\":{\"tellanFinding/v1\":" + JsonString(fingerprint) + "}";
  if (baselineState != nullptr) out += ",\"baselineState\":" + JsonString(baselineState);
  return out + "}";
}

void HumanPictures(const Report& report, std::string* out) {
  *out += "pictures of the boxes:\n";
  // Culture indexes are printed counted from 1, as in every other section.
  for (const Picture& picture : report.pictures) {
    *out += "  culture " + Padded(std::to_string(picture.culture + 1), 4) +
            Padded(HexLcid(picture.lcid), 9) + Padded(picture.key, 24) + Shown(picture.path) + "\n";
  }
}

void JsonPictures(const Report& report, std::string* out) {
  *out += ",\"pictures\":[";
  for (std::size_t i = 0; i < report.pictures.size(); ++i) {
    const Picture& picture = report.pictures[i];
    if (i > 0) *out += ",";
    *out += "{\"culture\":" + std::to_string(picture.culture + 1) +
            ",\"lcid\":" + JsonString(HexLcid(picture.lcid)) +
            ",\"key\":" + JsonString(picture.key) + ",\"path\":" + JsonString(picture.path) + "}";
  }
  *out += "]";
}

}  // namespace

std::string HumanReport(const Report& report, bool escapeNonAscii) {
  std::string out;
  // counts is indexed by severity value, with kError as 0, kWarning as 1 and kNote as 2, and gives
  // the error, warning and note totals of the last line.
  std::size_t counts[3] = {0, 0, 0};
  for (const Finding& finding : report.findings) {
    out += CompilerLine(finding);
    ++counts[static_cast<int>(finding.severity)];
  }
  // The blank line separates the findings from the file table; it is omitted when there are no
  // findings.
  if (!report.findings.empty()) out += "\n";
  for (const FileCheck& file : report.files) HumanFile(file, &out);
  if (report.hasUser) {
    out += "\n";
    HumanBox(report, &out);
  }
  if (report.hasUsers) {
    out += "\n";
    HumanUsers(report, &out);
  }
  if (report.hasStatistics) {
    out += "\n";
    HumanStatistics(report, &out);
  }
  if (report.hasPictures) {
    out += "\n";
    HumanPictures(report, &out);
  }
  if (report.hasBaseline) {
    // known holds the baseline's findings left out of this report; absent counts the baseline
    // entries that matched no finding.
    out += "\n" + Counted(report.known.size(), "finding") + " of the baseline left out, " +
           std::to_string(report.absent) + (report.absent == 1 ? " entry" : " entries") +
           " of it matching nothing\n";
  }
  out += "\n" + Counted(counts[0], "error") + ", " + Counted(counts[1], "warning") + ", " +
         Counted(counts[2], "note") + "; exit status " + std::to_string(report.exitStatus) + ": " +
         StatusText(report.exitStatus) + "\n";
  // Escaping runs once on the whole built text, so every section, including the summary, is
  // covered.
  return escapeNonAscii ? EscapedNonAscii(out) : out;
}

std::string JsonReport(const Report& report) {
  // Members come in the order schemaVersion, files, the optional sections, baseline, findings and
  // exitStatus. Each optional writer adds its own leading comma.
  std::string out = "{\"schemaVersion\":" + std::to_string(kJsonSchemaVersion) + ",\"files\":[";
  for (std::size_t i = 0; i < report.files.size(); ++i) {
    if (i > 0) out += ",";
    JsonFile(report.files[i], &out);
  }
  out += "]";
  if (report.hasUser) JsonBox(report, &out);
  if (report.hasUsers) JsonUsers(report, &out);
  if (report.hasStatistics) JsonStatistics(report, &out);
  if (report.hasPictures) JsonPictures(report, &out);
  if (report.hasBaseline) {
    out += ",\"baseline\":{\"leftOut\":" + std::to_string(report.known.size()) +
           ",\"absent\":" + std::to_string(report.absent) + "}";
  }
  out += ",\"findings\":[";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    if (i > 0) out += ",";
    // A finding with no path gets a null path, and a negative culture becomes null.
    // fingerprints[i] requires fingerprints to be at least as long as findings.
    out += "{\"path\":" + (finding.path.empty() ? std::string("null") : JsonString(finding.path)) +
           ",\"line\":" + std::to_string(finding.position.line) +
           ",\"column\":" + std::to_string(finding.position.column) +
           ",\"severity\":" + JsonString(SeverityName(finding.severity)) +
           ",\"code\":" + JsonString(finding.code) + ",\"file\":" + JsonString(finding.file) +
           ",\"culture\":" +
           (finding.culture >= 0 ? std::to_string(finding.culture + 1) : std::string("null")) +
           ",\"text\":" + JsonString(finding.text) +
           ",\"fingerprint\":" + JsonString(report.fingerprints[i]) + "}";
  }
  out += "],\"exitStatus\":" + std::to_string(report.exitStatus) + "}\n";
  return out;
}

// Writes one run whose rules are all FindingKinds in order, so each result's ruleIndex points into
// this rules array.
std::string SarifReport(const Report& report) {
  const std::vector<FindingKind>& kinds = FindingKinds();
  std::string out =
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
      "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"tellan-msgcheck\",\"version\":" +
      JsonString(kVersion) + ",\"rules\":[";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    out += std::string(i > 0 ? "," : "") + "{\"id\":" + JsonString(kinds[i].code) +
           ",\"shortDescription\":{\"text\":" + JsonString(kinds[i].summary) +
           "},\"defaultConfiguration\":{\"level\":" + JsonString(SeverityName(kinds[i].severity)) +
           "}}";
  }
  // Columns count characters (code points) of the decoded file, as editors do.
  out += "]}},\"columnKind\":\"unicodeCodePoints\",\"results\":[";
  bool first = true;
  auto result = [&](const Finding& finding, const std::string& fingerprint, bool known) {
    // Without a baseline, no state is written. Findings the baseline knows are "unchanged", a
    // baseline-absent finding is "absent", and every other finding is "new".
    const char* state = !report.hasBaseline                 ? nullptr
                        : known                             ? "unchanged"
                        : finding.code == "baseline-absent" ? "absent"
                                                            : "new";
    out += std::string(first ? "" : ",") + SarifResult(finding, fingerprint, state);
    first = false;
  };
  // Current findings come first and the baseline's known findings after them; the known ones
  // appear only in this SARIF output.
  for (std::size_t i = 0; i < report.findings.size(); ++i)
    result(report.findings[i], report.fingerprints[i], false);
  for (std::size_t i = 0; i < report.known.size(); ++i)
    result(report.known[i], report.knownFingerprints[i], true);
  out += "]}]}\n";
  return out;
}

}  // namespace msgcheck
