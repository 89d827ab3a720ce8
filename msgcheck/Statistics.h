// How complete each culture is: of the keys a box shows, how many it gives a
// text of its own (complete), lacks, and how many of its texts are just the
// source culture's (a hint: a product name rightly stays). The source is
// the culture a user without their own gets: the last one the message file
// marks Neutral, else the neutral file's first.
#ifndef TELLAN_MSGCHECK_STATISTICS_H
#define TELLAN_MSGCHECK_STATISTICS_H

#include <string>
#include <vector>

#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"

namespace msgcheck {

struct CultureStatistics {
  std::string file;  // "message" or "neutral"
  long culture = 0;  // from 0
  std::uint32_t lcid = 0;
  Position position;
  bool source = false;
  std::size_t shown = 0;       // keys a box shows
  std::size_t translated = 0;  // with a text in the culture
  std::size_t missing = 0;     // absent or empty: the built-in text is shown
  std::size_t identical = 0;   // of the translated, those that are the source's very text
  double completeness = 0;     // translated of shown, in percent
};

// files: the message file, then the neutral one.
std::vector<CultureStatistics> StatisticsOf(const std::vector<FileCheck>& files);

// A "completeness-low" error for each culture below minimum percent.
std::vector<Finding> CompletenessFindings(const std::vector<FileCheck>& files,
                                          const std::vector<CultureStatistics>& statistics,
                                          double minimum);

}  // namespace msgcheck

#endif
