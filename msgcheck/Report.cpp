#include "msgcheck/Report.h"

#include <algorithm>

#include "messages/CodeFormat.h"
#include "msgcheck/SystemSide.h"
#include "msgcheck/Text.h"

namespace msgcheck {
namespace {

constexpr std::size_t kLabelWidth = 14;
constexpr std::size_t kKeyWidth = 24;
constexpr std::size_t kOriginWidth = 13;
constexpr std::size_t kTextWidth = 44;
// The code a box for ErrVSTCreateLib is shown with in the example.
const char kExampleCode[] = "-5";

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

std::string CultureSummary(const CultureCheck& culture) {
  std::string lacks;
  for (const std::string& key : BuiltInKeys()) {
    auto use = culture.keys.find(key);
    if (use != culture.keys.end() && use->second == KeyUse::kText) continue;
    lacks += (lacks.empty() ? "" : ", ") + key;
  }
  return lacks.empty() ? "all five keys" : "lacks " + lacks;
}

std::string FileLabel(const std::string& role) {
  return role == "message" ? "message file" : "neutral file";
}

std::string FileName(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StatusText(int status) {
  switch (status) {
    case kClean:
      return "every culture has all five keys, nothing falls back";
    case kFallsBack:
      return "the files read, but some texts fall back or can never be used";
    default:
      break;
  }
  return "the message file cannot be read at all";
}

void HumanFile(const FileCheck& file, std::string* out) {
  if (file.path.empty()) {
    *out += Padded(FileLabel(file.role), kLabelWidth) + "none named\n";
    return;
  }
  *out += Padded(FileLabel(file.role), kLabelWidth) + Utf8FromNarrow(file.path) + "\n";
  if (!file.read) {
    *out += Padded("", kLabelWidth) + ReasonText(file) + "\n";
    return;
  }
  const std::size_t count = file.cultures.size();
  *out += Padded("", kLabelWidth) + "read: " + std::to_string(count) +
          (count == 1 ? " culture" : " cultures") + "\n";
  for (const CultureCheck& culture : file.cultures) {
    std::string lcid = culture.lcidText.empty() ? "no LCID" : "LCID \"" + culture.lcidText + "\"";
    *out += Padded("  culture " + std::to_string(culture.index + 1), kLabelWidth) +
            Padded(lcid, 18) + Padded(HexLcid(culture.lcid), 12) +
            Padded(culture.neutral ? "Neutral" : "", 9) + CultureSummary(culture) + "\n";
  }
}

void HumanBox(const Report& report, std::string* out) {
  const BoxCheck& box = report.box;
  std::string user = "user " + HexLcid(box.lcid);
  if (!report.userLocale.empty()) user += " (" + report.userLocale + ")";
  if (box.cultureChosen) {
    *out += user + ": culture " + std::to_string(box.cultureIndex + 1) + " of " +
            Utf8FromNarrow(FileName(box.culturePath)) + ", " + ChoiceName(box.choice) + "\n";
  } else {
    *out += user + ": no culture, the built-in texts\n";
  }
  for (const std::string& key : BuiltInKeys()) {
    auto origin = box.origins.find(key);
    std::string from = origin == box.origins.end() ? "?"
                       : origin->second == CMsgCatalogReport::Origin::kCulture
                           ? "culture " + std::to_string(box.cultureIndex + 1)
                           : "built-in";
    *out += "  " + Padded(key, kKeyWidth) + Padded(from, kOriginWidth) +
            ShortText(Utf8FromNarrow(box.texts.at(key)), kTextWidth) + "\n";
  }
}

std::string FindingPlace(const Finding& finding) {
  std::string place = finding.file;
  if (finding.culture >= 0) place += " culture " + std::to_string(finding.culture + 1);
  return place;
}

void JsonFile(const FileCheck& file, std::string* out) {
  *out += "{\"role\":" + JsonString(file.role) +
          ",\"path\":" + JsonString(Utf8FromNarrow(file.path)) +
          ",\"read\":" + (file.read ? "true" : "false");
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
            ",\"lcidText\":" + JsonString(culture.lcidText) +
            ",\"lcid\":" + JsonString(HexLcid(culture.lcid)) +
            ",\"neutral\":" + (culture.neutral ? "true" : "false") + ",\"keys\":{";
    bool first = true;
    for (const std::string& key : BuiltInKeys()) {
      auto use = culture.keys.find(key);
      *out += std::string(first ? "" : ",") + JsonString(key) + ":" +
              JsonString(KeyUseName(use == culture.keys.end() ? KeyUse::kAbsent : use->second));
      first = false;
    }
    *out += "},\"otherElements\":[";
    for (std::size_t j = 0; j < culture.otherElements.size(); ++j) {
      *out += (j > 0 ? "," : "") + JsonString(culture.otherElements[j]);
    }
    *out += "]}";
  }
  *out += "]}";
}

void JsonBox(const Report& report, std::string* out) {
  const BoxCheck& box = report.box;
  *out += ",\"user\":{\"lcid\":" + JsonString(HexLcid(box.lcid));
  if (!report.userLocale.empty()) *out += ",\"locale\":" + JsonString(report.userLocale);
  if (box.cultureChosen) {
    *out += ",\"file\":" + JsonString(Utf8FromNarrow(box.culturePath)) +
            ",\"culture\":" + std::to_string(box.cultureIndex + 1) +
            ",\"choice\":" + JsonString(ChoiceCode(box.choice));
  } else {
    *out += ",\"file\":null,\"culture\":null,\"choice\":\"built-in\"";
  }
  *out += "},\"box\":{";
  bool first = true;
  for (const std::string& key : BuiltInKeys()) {
    *out += std::string(first ? "" : ",") + JsonString(key) + ":" +
            JsonString(Utf8FromNarrow(box.texts.at(key)));
    first = false;
  }
  *out += "},\"origins\":{";
  first = true;
  for (const std::string& key : BuiltInKeys()) {
    auto origin = box.origins.find(key);
    *out += std::string(first ? "" : ",") + JsonString(key) + ":" +
            JsonString(origin == box.origins.end() ? "?" : OriginName(origin->second));
    first = false;
  }
  // What ShowWithCode makes of the text, for one code.
  *out += "},\"createLibShown\":{\"code\":" + std::string(kExampleCode) + ",\"text\":" +
          JsonString(
              Utf8FromNarrow(FormatWithOneString(box.texts.at("ErrVSTCreateLib"), kExampleCode))) +
          "}";
}

}  // namespace

std::string HumanReport(const Report& report) {
  std::string out;
  for (const FileCheck& file : report.files) HumanFile(file, &out);
  if (report.hasUser) {
    out += "\n";
    HumanBox(report, &out);
  }
  out += "\n";
  if (!report.findings.empty()) {
    std::size_t placeWidth = 0;
    std::size_t codeWidth = 0;
    for (const Finding& finding : report.findings) {
      placeWidth = std::max(placeWidth, FindingPlace(finding).size());
      codeWidth = std::max(codeWidth, finding.code.size());
    }
    for (const Finding& finding : report.findings) {
      out += Padded(FindingPlace(finding), placeWidth + 2) + Padded(finding.code, codeWidth + 2) +
             finding.text + "\n";
    }
  }
  out += std::to_string(report.findings.size()) +
         (report.findings.size() == 1 ? " finding" : " findings") + "; exit status " +
         std::to_string(report.exitStatus) + ": " + StatusText(report.exitStatus) + "\n";
  return out;
}

std::string JsonReport(const Report& report) {
  std::string out = "{\"files\":[";
  for (std::size_t i = 0; i < report.files.size(); ++i) {
    if (i > 0) out += ",";
    JsonFile(report.files[i], &out);
  }
  out += "]";
  if (report.hasUser) JsonBox(report, &out);
  out += ",\"findings\":[";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    if (i > 0) out += ",";
    out += "{\"file\":" + JsonString(finding.file) + ",\"culture\":" +
           (finding.culture >= 0 ? std::to_string(finding.culture + 1) : std::string("null")) +
           ",\"code\":" + JsonString(finding.code) + ",\"text\":" + JsonString(finding.text) + "}";
  }
  out += "],\"exitStatus\":" + std::to_string(report.exitStatus) + "}\n";
  return out;
}

}  // namespace msgcheck
