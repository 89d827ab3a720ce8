// A baseline: the findings of a run kept in a file, so that later runs
// report, and fail on, only findings that are new. A finding is known by a
// fingerprint of its code, its file's name, its culture's LCID, the element
// it is about and its text, never by its line or column: lines added above it
// leave it known.
#ifndef TELLAN_MSGCHECK_BASELINE_H
#define TELLAN_MSGCHECK_BASELINE_H

#include <string>
#include <vector>

#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"

namespace msgcheck {

// Sixteen hexadecimal digits; files: the message file, then the neutral one.
std::string FingerprintOf(const Finding& finding, const std::vector<FileCheck>& files);

struct BaselineEntry {
  std::string fingerprint;
  std::string description;  // what the entry was, as the file says it
};

// The baseline's text for findings.
std::string BaselineText(const std::vector<Finding>& findings, const std::vector<FileCheck>& files);

// The entries of a baseline's text; false when it is no baseline.
bool ParseBaseline(const std::string& text, std::vector<BaselineEntry>* entries);

struct BaselineSplit {
  std::vector<Finding> fresh;  // not in the baseline, with a note per entry that matches none
  std::vector<std::string> freshFingerprints;
  std::vector<Finding> known;  // in the baseline: left out
  std::vector<std::string> knownFingerprints;
  std::size_t absent = 0;  // entries that match no finding (their notes are in fresh)
};

// Each entry matches at most one finding, so that a second finding like a
// known one is new.
BaselineSplit SplitByBaseline(const std::vector<Finding>& findings,
                              const std::vector<FileCheck>& files,
                              const std::vector<BaselineEntry>& entries);

}  // namespace msgcheck

#endif
