/*
 * Checks codes against the finding kinds, drops findings whose code is disabled, and picks the
 * exit status. UnknownCode splits an option's comma list and stops at the first code it does not
 * know.
 */
#include "msgcheck/RuleControl.h"

namespace msgcheck {

bool IsFindingCode(const std::string& code) {
  for (const FindingKind& kind : FindingKinds()) {
    if (code == kind.code) return true;
  }
  return false;
}

std::string UnknownCode(const std::string& list, std::vector<std::string>* codes) {
  std::size_t start = 0;
  // Using <= lets an empty last part be checked: "a," yields an empty code, reported as "(none)",
  // and an empty list gives "(none)" as well.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string code = list.substr(start, comma - start);
    if (!IsFindingCode(code)) return code.empty() ? std::string("(none)") : code;
    // Codes before an unknown one have already been pushed when the function returns, so codes can
    // be partly filled.
    codes->push_back(code);
    start = comma + 1;
  }
  return std::string();
}

std::vector<Finding> WithoutDisabled(const RuleControl& control,
                                     const std::vector<Finding>& findings) {
  std::vector<Finding> kept;
  for (const Finding& finding : findings) {
    if (control.disabled.count(finding.code) == 0) kept.push_back(finding);
  }
  return kept;
}

int ExitStatusFor(const FileCheck& message, const std::vector<Finding>& findings, FailOn failOn) {
  // An unreadable message file gives kUnreadable whatever the findings and whatever failOn is.
  if (!message.read) return kUnreadable;
  if (failOn == FailOn::kNever) return kClean;
  // Severities run from kError (0) to kNote (2), as FailOn does.
  const int least = static_cast<int>(failOn);
  for (const Finding& finding : findings) {
    // With kWarning (1), errors (0) and warnings (1) fail the run but notes (2) do not; the first
    // such finding decides.
    if (static_cast<int>(finding.severity) <= least) return kFallsBack;
  }
  return kClean;
}

}  // namespace msgcheck
