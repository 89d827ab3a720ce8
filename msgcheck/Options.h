// The checker's command line:
//   tellan-msgcheck [--lcid HEX | --locale NAME] [--users] [--json | --sarif]
//                   [--disable=CODES] [--enable=CODES] [--fail-on=LEVEL]
//                   [--baseline=FILE] [--write-baseline=FILE]
//                   [--stats] [--min-completeness=N] [--render=DIR]
//                   [MESSAGE_FILE [NEUTRAL_FILE]]
#ifndef TELLAN_MSGCHECK_OPTIONS_H
#define TELLAN_MSGCHECK_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "msgcheck/RuleControl.h"

namespace msgcheck {

struct Options {
  enum class User { kNone, kLcid, kLocale };
  User user = User::kNone;
  std::uint32_t lcid = 0;  // with kLcid
  std::string locale;      // with kLocale
  enum class Form { kHuman, kJson, kSarif };
  Form form = Form::kHuman;
  bool users = false;         // who gets which culture, for every known locale
  RuleControl rules;          // --disable, --enable (in order) and --fail-on
  std::string baseline;       // --baseline: the findings to leave out
  std::string writeBaseline;  // --write-baseline: where to keep this run's findings
  bool stats = false;
  std::string render;  // --render: the folder of the boxes' pictures; empty when not asked for
  double minCompleteness = -1;  // percent; below 0 when not asked for
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // none, the message file, or it and the neutral one
};

extern const char kUsage[];

// The full help: options, operands, exit statuses and the finding codes.
std::string HelpText();

// Empty on success, else what is wrong with the command line.
std::string ParseOptions(const std::vector<std::string>& arguments, Options* options);

}  // namespace msgcheck

#endif
