// The checker's report: findings in compiler form with a table of the files
// for people, one JSON object, or a SARIF 2.1.0 log for code scanning.
#ifndef TELLAN_MSGCHECK_REPORT_H
#define TELLAN_MSGCHECK_REPORT_H

#include <string>
#include <vector>

#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"
#include "msgcheck/Statistics.h"

namespace msgcheck {

// Which culture the users of each known locale get.
struct CultureUsers {
  std::string path;   // the file of the culture; empty for the built-in texts
  long culture = -1;  // from 0; -1 for the built-in texts
  CMsgCatalogReport::Choice choice = CMsgCatalogReport::Choice::kUserLCID;
  std::vector<std::string> locales;
};

struct Report {
  std::vector<FileCheck> files;  // the message file, then the neutral one
  bool hasUser = false;
  std::string userLocale;  // as given with --locale; empty for --lcid
  BoxCheck box;
  bool hasUsers = false;
  std::vector<CultureUsers> users;
  std::vector<Finding> findings;
  // Each finding's fingerprint, in the same order: what a baseline keeps.
  std::vector<std::string> fingerprints;
  bool hasBaseline = false;
  std::vector<Finding> known;  // in the baseline: left out, but for SARIF's "unchanged"
  std::vector<std::string> knownFingerprints;
  std::size_t absent = 0;  // baseline entries that match nothing ("baseline-absent" findings)
  bool hasStatistics = false;
  std::vector<CultureStatistics> statistics;
  int exitStatus = kClean;
};

// The version the checker reports, that of the program it was built with.
extern const char kVersion[];

std::string HumanReport(const Report& report, bool escapeNonAscii);
std::string JsonReport(const Report& report);
std::string SarifReport(const Report& report);

}  // namespace msgcheck

#endif
