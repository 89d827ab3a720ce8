// The checker's report: short aligned lines for people, or one JSON object.
#ifndef TELLAN_MSGCHECK_REPORT_H
#define TELLAN_MSGCHECK_REPORT_H

#include <string>
#include <vector>

#include "msgcheck/BoxCheck.h"
#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"

namespace msgcheck {

struct Report {
  std::vector<FileCheck> files;  // the message file, then the neutral one
  bool hasUser = false;
  std::string userLocale;  // as given with --locale; empty for --lcid
  BoxCheck box;
  std::vector<Finding> findings;
  int exitStatus = kClean;
};

std::string HumanReport(const Report& report);
std::string JsonReport(const Report& report);

}  // namespace msgcheck

#endif
