// The command lines that the check refuses, whatever the list holds: the
// unit test of the check and every build's end-to-end runs share them.
#ifndef TELLAN_TESTS_COMMON_REFUSEDCOMMANDLINES_H
#define TELLAN_TESTS_COMMON_REFUSEDCOMMANDLINES_H

#include <string>
#include <vector>

// Each with list as the photo list's path where one is given.
inline std::vector<std::vector<std::string>> RefusedCommandLines(const std::string& list) {
  return {{},         {"fcc"},     {"FCC", list},  {"fcc", list, "more"}, {"--fcc", list},
          {"", list}, {"-", list}, {"fcc ", list}, {"fccx", list}};
}

#endif
