// Inline suppressions: an XML comment directly before an element,
//   <!-- tellan-msgcheck disable CODE[,CODE...] -->
// silences those codes for that element and what it holds. A code that
// silences nothing there is itself a finding.
#ifndef TELLAN_MSGCHECK_SUPPRESSIONS_H
#define TELLAN_MSGCHECK_SUPPRESSIONS_H

#include <string>
#include <vector>

#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"

namespace msgcheck {

struct Suppression {
  std::size_t tag = 0;             // the element's start tag, in the file's layout
  std::vector<std::string> codes;  // as written
};

// The suppressions of a file's bytes; none for a file whose start tags the
// layout does not hold (UTF-16).
std::vector<Suppression> FindSuppressions(const std::string& bytes, const FileLayout& layout);

// findings without those a suppression of file silences, with a
// "suppression-unused" note for each code that silences nothing.
std::vector<Finding> ApplySuppressions(const FileCheck& file,
                                       const std::vector<Suppression>& suppressions,
                                       const std::vector<Finding>& findings);

}  // namespace msgcheck

#endif
