// The command-line check: the framework's switch stripping on both platforms
// and CheckCommandLine's decision.
#include <gtest/gtest.h>

#include "app/CommandLineInfoEx.h"
#include "app/TELLANApp.h"
#include "app/TELLANDlg.h"
#include "common/RefusedCommandLines.h"

namespace {

// Parses the given parameters with the given switch characters and returns what the
// CCommandLineInfoEx collected in m_arrParams; "-/" stands for the Windows set of switch
// characters and "-" for the Linux set.
std::vector<std::string> Collect(const std::vector<std::string>& params, const char* switches) {
  CCommandLineInfoEx info;
  AfxParseParameters(info, params, switches);
  return info.m_arrParams;
}

// One parameter, and what it becomes with each platform's switch characters.
struct StripCase {
  std::string param;
  std::string onWindows;
  std::string onLinux;
};

// At most one leading switch character is dropped: "--fcc" keeps "-fcc", and "/" alone becomes
// empty on Windows but stays "/" on Linux.
TEST(ParseCommandLine, DropsOneLeadingSwitchCharacterOfThePlatform) {
  const StripCase cases[] = {
      {"fcc", "fcc", "fcc"},
      {"-fcc", "fcc", "fcc"},
      {"/fcc", "fcc", "/fcc"},
      {"--fcc", "-fcc", "-fcc"},
      {"//fcc", "/fcc", "//fcc"},
      {"-", "", ""},
      {"/", "", "/"},
      {"", "", ""},
      {"/home/me/list.txt", "home/me/list.txt", "/home/me/list.txt"},
      {"-list.txt", "list.txt", "list.txt"},
      {"a b", "a b", "a b"},
  };
  for (const StripCase& c : cases) {
    EXPECT_EQ(Collect({c.param}, "-/"), std::vector<std::string>{c.onWindows}) << c.param;
    EXPECT_EQ(Collect({c.param}, "-"), std::vector<std::string>{c.onLinux}) << c.param;
  }
}

// Records each ParseParam call as text, with " flag" and " last" appended when those flags are
// set, so that the order and the flags of the calls can be compared as strings.
class FlagRecorder : public CCommandLineInfo {
 public:
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override {
    calls.push_back(std::string(pszParam) + (bFlag ? " flag" : "") + (bLast ? " last" : ""));
  }
  std::vector<std::string> calls;
};

TEST(ParseCommandLine, PassesSwitchAndLastFlagsInOrder) {
  FlagRecorder info;
  AfxParseParameters(info, {"-a", "b", "/c"}, "-/");
  // The switch characters are stripped from "a" and "c", and only the third call is marked last.
  EXPECT_EQ(info.calls, (std::vector<std::string>{"a flag", "b", "c flag last"}));
}

struct CheckCase {
  std::vector<std::string> params;
  bool accepted;
  std::string path;
};

TEST(CheckCommandLine, AcceptsExactlyFccAndAPath) {
  std::vector<CheckCase> cases = {
      {{"fcc", "list.txt"}, true, "list.txt"},
      {{"-fcc", "list.txt"}, true, "list.txt"},
      {{"fcc", ""}, true, ""},
      {{"fcc", "my photos/list 1.txt"}, true, "my photos/list 1.txt"},
      {{"fcc", "-list.txt"}, true, "list.txt"},
#ifdef _WIN32
      {{"fcc", "/abs/list.txt"}, true, "abs/list.txt"},
#else
      {{"fcc", "/abs/list.txt"}, true, "/abs/list.txt"},
#endif
  };
  // A refused line with exactly two parameters still leaves the second as
  // the path.
  for (const std::vector<std::string>& refused : RefusedCommandLines("list.txt")) {
    cases.push_back({refused, false, refused.size() == 2 ? "list.txt" : ""});
  }
  for (const CheckCase& c : cases) {
    theApp.SetParameters(c.params);
    CTELLANDlg dlg;
    // The path is compared after switch stripping, so "-list.txt" is accepted as "list.txt".
    EXPECT_EQ(dlg.CheckCommandLine() != FALSE, c.accepted) << ::testing::PrintToString(c.params);
    EXPECT_EQ(dlg.m_strPhotoListPath, c.path) << ::testing::PrintToString(c.params);
  }
  theApp.SetParameters({});
}

}  // namespace
