#include "msgcheck/Findings.h"

#include <cstdlib>

#include "messages/CodeFormat.h"
#include "msgcheck/SystemSide.h"
#include "msgcheck/Text.h"
#include "platform/MessageFileLimits.h"
#include "platform/StartTagScan.h"

namespace msgcheck {
namespace {

using Reason = platform::XmlLoadError::Reason;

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
  if (decimal == lcid || !IsAssignedLcid(decimal)) return "";
  return " (written in decimal? " + text + " is " + HexLcid(decimal) + ")";
}

class CultureFindings {
 public:
  CultureFindings(const FileCheck& file, std::vector<Finding>* out) : m_file(file), m_out(out) {}

  void Add(const CultureCheck& culture, const std::string& code, const std::string& text) {
    m_out->push_back(Finding{m_file.role, culture.index, code, text});
  }

  void Check(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    CheckLcid(position);
    CheckNeutral(position);
    for (const std::string& key : BuiltInKeys()) {
      auto use = culture.keys.find(key);
      if (use == culture.keys.end() || use->second == KeyUse::kAbsent) {
        Add(culture, "key-absent", "lacks " + key + ": the built-in text is shown");
      } else if (use->second == KeyUse::kEmpty) {
        Add(culture, "key-empty", key + " is empty: the built-in text is shown");
      }
    }
    for (const std::string& key : culture.repeatedKeys) {
      Add(culture, "key-repeated", key + " is given more than once: the last one is shown");
    }
    for (const std::string& name : culture.otherElements) {
      Add(culture, "not-a-key", "<" + name + "> is none of the five keys: no box shows it");
    }
    CheckCreateLib(culture);
  }

 private:
  void CheckLcid(std::size_t position) {
    const CultureCheck& culture = m_file.cultures[position];
    const std::string lcid = "LCID \"" + culture.lcidText + "\"";
    if (culture.lcidText.empty()) {
      if (!culture.neutral)
        Add(culture, "lcid-absent", "no LCID: it reads as 0, which no user has");
      return;
    }
    if (!culture.zeroDigits.empty()) {
      Add(culture, "lcid-zero-digits",
          lcid + " reads as " + HexLcid(culture.lcid) + ": \"" + culture.zeroDigits +
              "\" counts as a 0 digit");
    }
    if (culture.lcidText.size() > 8) {
      Add(culture, "lcid-long",
          lcid + " has more than eight digits: it reads as " + HexLcid(culture.lcid));
    }
    if (!IsAssignedLcid(culture.lcid)) {
      Add(culture, "lcid-unassigned",
          lcid + " reads as " + HexLcid(culture.lcid) + ", which no Windows locale has" +
              DecimalHint(culture.lcidText, culture.lcid) +
              (culture.neutral ? ": no user gets it by its LCID" : ": no user gets this culture"));
    }
    for (std::size_t earlier = 0; earlier < position; ++earlier) {
      const CultureCheck& first = m_file.cultures[earlier];
      if (first.lcid == culture.lcid) {
        Add(culture, "lcid-duplicate",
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
      Add(culture, "neutral-not-read",
          "Neutral=\"" + culture.neutralText +
              "\" does not mark it: only \"true\", in any letter case, does");
    }
    if (!culture.neutral) return;
    for (std::size_t later = position + 1; later < m_file.cultures.size(); ++later) {
      if (m_file.cultures[later].neutral) {
        Add(culture, "neutral-overridden",
            "marked Neutral, but culture " + std::to_string(m_file.cultures[later].index + 1) +
                " is marked too and stands in instead");
        break;
      }
    }
  }

  void CheckCreateLib(const CultureCheck& culture) {
    if (culture.createLibText.empty()) return;
    CodeFormatUse use;
    FormatWithOneString(culture.createLibText, "-5", &use);
    if (use.conversion.empty()) {
      Add(culture, "createlib-no-code", "ErrVSTCreateLib has no %s: the error code is not shown");
    } else if (use.conversion != "%s") {
      Add(culture, "createlib-conversion",
          "ErrVSTCreateLib takes the code through \"" + use.conversion + "\": it is padded or cut");
    }
    if (use.percentsAsWritten > 0) {
      Add(culture, "createlib-percent",
          "ErrVSTCreateLib shows " + std::to_string(use.percentsAsWritten) +
              " '%' as written: only the first %s takes the code, and %% gives a percent sign");
    }
  }

  const FileCheck& m_file;
  std::vector<Finding>* m_out;
};

}  // namespace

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
    findings.push_back(
        Finding{file.role, -1, file.path.empty() ? "not-named" : ReasonCode(file.error),
                ReasonText(file) + (message ? ": the neutral message file is read instead"
                                            : ": where boxes need it, they show built-in texts")});
    return findings;
  }
  if (file.cultures.empty()) {
    findings.push_back(
        Finding{file.role, -1, "no-culture",
                message ? "no Culture element: boxes use the first culture of the neutral file"
                        : "no Culture element: where boxes need it, they show built-in texts"});
  }
  CultureFindings cultures(file, &findings);
  for (std::size_t i = 0; i < file.cultures.size(); ++i) cultures.Check(i);
  return findings;
}

std::vector<Finding> BoxFindings(const BoxCheck& box) {
  std::vector<Finding> findings;
  const std::string user = "a user of " + HexLcid(box.lcid);
  if (!box.cultureChosen) {
    findings.push_back(
        Finding{"user", -1, "user-built-in", user + " gets no culture: every text is built in"});
  } else if (box.choice != CMsgCatalogReport::Choice::kUserLCID) {
    findings.push_back(
        Finding{"user", -1, "user-no-culture",
                "no culture has " + HexLcid(box.lcid) + ": " + user + " gets the neutral one"});
  }
  return findings;
}

int ExitStatusOf(const FileCheck& message, const std::vector<Finding>& findings) {
  if (!message.read) return kUnreadable;
  return findings.empty() ? kClean : kFallsBack;
}

}  // namespace msgcheck
