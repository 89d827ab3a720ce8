// What a reader of the files should hear of, each located and with a
// severity: an error where a file or culture cannot be used or a user gets
// another language or a built-in text, a warning where a user very likely
// sees something that was not meant, a note where nothing is lost.
#ifndef TELLAN_MSGCHECK_FINDINGS_H
#define TELLAN_MSGCHECK_FINDINGS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"
#include "msgcheck/Locations.h"

namespace msgcheck {

enum class Severity { kError, kWarning, kNote };

// Every kind of finding, with its severity and what it means: the rules of
// SARIF and the list of --help.
struct FindingKind {
  const char* code;
  Severity severity;
  const char* summary;
};
const std::vector<FindingKind>& FindingKinds();

struct Finding {
  std::string path;   // the file, as the report shows it; empty for the user
  Position position;  // line 0 where the finding is about the whole file
  Severity severity = Severity::kError;
  std::string code;   // a stable name, e.g. "key-absent"
  std::string text;   // UTF-8
  std::string file;   // "message", "neutral" or "user"
  long culture = -1;  // the culture's index from 0; -1 for the whole file or the user
};

const char* SeverityName(Severity severity);

// The exit statuses a CI job gates on.
enum ExitStatus { kClean = 0, kFallsBack = 1, kUnreadable = 2, kUsageError = 3 };

// The texts of the culture users fall back to, against which every other
// culture's texts are compared: the message file's culture marked Neutral
// (the last one), else the first culture of the neutral file.
struct SourceTexts {
  bool present = false;
  std::string role;  // "message" or "neutral"
  long culture = -1;
  std::uint32_t lcid = 0;
  std::map<std::string, std::u16string> texts;  // the shown keys the culture gives
};
SourceTexts SourceOf(const std::vector<FileCheck>& files);

// neutralExpected: the settings are to name a neutral file (no files given).
std::vector<Finding> FileFindings(const FileCheck& file, bool neutralExpected,
                                  const SourceTexts& source);
// files: those the box was loaded from, for the texts of its culture.
std::vector<Finding> BoxFindings(const BoxCheck& box, const std::vector<FileCheck>& files);

// Why a file could not be read, in words; and as a stable name.
std::string ReasonText(const FileCheck& file);
std::string ReasonCode(const platform::XmlLoadError& error);

int ExitStatusOf(const FileCheck& message, const std::vector<Finding>& findings);

}  // namespace msgcheck

#endif
