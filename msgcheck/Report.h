// The checker's report: findings in compiler form with a table of the files
// for people, one JSON object, or a SARIF 2.1.0 log for code scanning.
#ifndef TELLAN_MSGCHECK_REPORT_H
#define TELLAN_MSGCHECK_REPORT_H

#include <string>
#include <vector>

#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"
#include "msgcheck/Render.h"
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
  std::vector<FileCheck> files;     // the message file, then the neutral one
  std::string userLocale;           // as given with --locale; empty for --lcid
  BoxCheck box;                     // with hasUser
  std::vector<CultureUsers> users;  // with hasUsers
  std::vector<Finding> findings;
  // Each finding's fingerprint, in the same order: what a baseline keeps.
  std::vector<std::string> fingerprints;
  // With hasBaseline: the findings it holds, left out but for SARIF's
  // "unchanged", and how many of its entries match nothing ("baseline-absent").
  std::vector<Finding> known;
  std::vector<std::string> knownFingerprints;
  std::size_t absent = 0;
  std::vector<CultureStatistics> statistics;  // with hasStatistics
  std::vector<Picture> pictures;              // with hasPictures
  int exitStatus = kClean;
  bool hasUser = false;
  bool hasUsers = false;
  bool hasBaseline = false;
  bool hasStatistics = false;
  bool hasPictures = false;
};

// The version the checker reports, that of the program it was built with.
extern const char kVersion[];

std::string HumanReport(const Report& report, bool escapeNonAscii);
std::string JsonReport(const Report& report);
std::string SarifReport(const Report& report);

}  // namespace msgcheck

#endif
