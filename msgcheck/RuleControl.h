// Which findings a run reports and which of them fail it: --disable and
// --enable by code, and --fail-on.
#ifndef TELLAN_MSGCHECK_RULECONTROL_H
#define TELLAN_MSGCHECK_RULECONTROL_H

#include <set>
#include <string>
#include <vector>

#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"

namespace msgcheck {

// The least severity that fails a run; kNever: findings never do.
enum class FailOn { kError, kWarning, kNote, kNever };

struct RuleControl {
  std::set<std::string> disabled;
  FailOn failOn = FailOn::kWarning;
};

// Whether code names a kind of finding.
bool IsFindingCode(const std::string& code);

// "a,b" split at commas; empty when every part is a finding code, else the
// first that is none.
std::string UnknownCode(const std::string& list, std::vector<std::string>* codes);

std::vector<Finding> WithoutDisabled(const RuleControl& control,
                                     const std::vector<Finding>& findings);

// 2 when the message file cannot be read, whatever the findings; else 1
// when a finding is at least as severe as failOn, else 0.
int ExitStatusFor(const FileCheck& message, const std::vector<Finding>& findings, FailOn failOn);

}  // namespace msgcheck

#endif
