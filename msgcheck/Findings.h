// What a reader of the files should hear of: everything that falls back,
// can never be used, or cannot be read.
#ifndef TELLAN_MSGCHECK_FINDINGS_H
#define TELLAN_MSGCHECK_FINDINGS_H

#include <string>
#include <vector>

#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"

namespace msgcheck {

struct Finding {
  std::string file;   // "message", "neutral" or "user"
  long culture = -1;  // the culture's index from 0; -1 for the whole file or the user
  std::string code;   // a stable name, e.g. "key-absent"
  std::string text;   // UTF-8
};

// The exit statuses a CI job gates on.
enum ExitStatus { kClean = 0, kFallsBack = 1, kUnreadable = 2, kUsageError = 3 };

// neutralExpected: the settings are to name a neutral file (no files given).
std::vector<Finding> FileFindings(const FileCheck& file, bool neutralExpected);
std::vector<Finding> BoxFindings(const BoxCheck& box);

// Why a file could not be read, in words; and as a stable name.
std::string ReasonText(const FileCheck& file);
std::string ReasonCode(const platform::XmlLoadError& error);

int ExitStatusOf(const FileCheck& message, const std::vector<Finding>& findings);

}  // namespace msgcheck

#endif
