// The Windows program under Wine, started as its caller starts it: the boxes
// it really shows, the library's trace, the list file and the exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "WineRun.h"
#include "common/BmpImage.h"
#include "common/ExpectedRun.h"
#include "common/Scenarios.h"

namespace {

using Lines = std::vector<std::string>;
using winrun::FileExists;
using winrun::RunResult;
using winrun::Sandbox;

using expected::kCreated;
using expected::kModeSet;
using expected::kNoSupportFile;
using expected::kTitle;

// What every run must show whatever else it does: a clean exit with status
// 0, a host dialog that never became visible, boxes without an owner that
// carry an icon.
void ExpectWellBehaved(const RunResult& run, const std::string& label) {
  EXPECT_TRUE(run.exited) << label;
  EXPECT_EQ(run.exitCode, 0u) << label;
  EXPECT_FALSE(run.hostEverVisible) << label;
  for (const winrun::ShownBox& box : run.boxes) {
    EXPECT_FALSE(box.hasOwner) << label;
    EXPECT_TRUE(box.hasIcon) << label;
    EXPECT_EQ(box.title, kTitle) << label;
  }
}

// The runs that every build checks alike, with real message boxes here.
class WindowsSuite {
 public:
  std::string PhotoPath(scenarios::Photo photo) const {
    return scenarios::PhotoIn(m_sandbox, photo);
  }
  std::string ListPath() const { return m_sandbox.Path("photos.txt"); }
  void WriteList(const std::string& bytes) const { m_sandbox.WriteFile("photos.txt", bytes); }
  void RemoveList() const { ::DeleteFileA(ListPath().c_str()); }
  void RemoveTrace() const { m_sandbox.RemoveTrace(); }
  Lines TraceLines() const { return m_sandbox.TraceLines(); }
  bool Exists(const std::string& path) const { return FileExists(path); }

  scenarios::Observed Run(const Lines& args, const std::map<std::string, std::string>& env) const {
    RunResult run = m_sandbox.Run(args, env);
    ExpectWellBehaved(run, ::testing::PrintToString(args));
    scenarios::Observed observed;
    observed.exited = run.exited;
    observed.exitStatus = static_cast<long>(run.exitCode);
    for (const winrun::ShownBox& box : run.boxes)
      observed.boxes.push_back({box.title, box.text, box.traceWhenShown});
    return observed;
  }

 private:
  Sandbox m_sandbox;
};

TEST(WineRun, TheRunsEveryBuildShares) {
  WindowsSuite suite;
  std::vector<scenarios::Scenario> rows = scenarios::HandOffScenarios();
  // Windows takes '/' as a switch character too.
  rows.push_back(scenarios::Scenario("refused command line")
                     .Args({"//fcc", scenarios::kListArgument})
                     .Photos({scenarios::Photo::kAccepted0})
                     .CommandLineRefused()
                     .KeepsTheList());
  rows.push_back(scenarios::Scenario("/fcc")
                     .Args({"/fcc", scenarios::kListArgument})
                     .Photos({scenarios::Photo::kAccepted0})
                     .StartsTheLibrary());
  for (const scenarios::Scenario& row : rows) scenarios::CheckScenario(suite, row);
}

TEST(WineRun, TheHostDialogExistsButIsNeverVisible) {
  Sandbox sandbox;
  std::string list = sandbox.WriteFile("photos.txt", sandbox.Path("gone.jpg") + "\n");
  RunResult run = sandbox.Run({"fcc", list});
  ExpectWellBehaved(run, "host dialog");
  EXPECT_TRUE(run.hostSeen);
  EXPECT_EQ(run.boxes.size(), 1u);
}

// The list is opened sharing nothing, so any handle another process holds
// makes the open fail, whatever that handle shares. A list that could not be
// opened is kept for the caller: a holder that shares deletion would
// otherwise see it vanish when it closes its handle.
TEST(WineRun, AListHeldOpenByAnotherProcessCannotBeOpenedAndIsKept) {
  struct Holder {
    const char* name;
    DWORD share;
  };
  const Holder holders[] = {
      {"shares reading", FILE_SHARE_READ},
      {"shares reading and deletion", FILE_SHARE_READ | FILE_SHARE_DELETE},
      {"shares everything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  Sandbox sandbox;
  const std::string photo = WriteAcceptedPhoto(sandbox, 0);
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.name);
    sandbox.RemoveTrace();
    std::string list = sandbox.WriteFile("photos.txt", photo + "\n");
    HANDLE holder = ::CreateFileA(list.c_str(), GENERIC_READ, h.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    RunResult run = sandbox.Run({"fcc", list});
    ::CloseHandle(holder);
    ExpectWellBehaved(run, h.name);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, kNoSupportFile);
    EXPECT_EQ(sandbox.TraceLines(), (Lines{kCreated, kModeSet, "VSLibClose()"}));
    EXPECT_TRUE(FileExists(list));
  }
}

// A list that was read but that DeleteFileA refuses (read-only): the run
// ends as it would have, with no word about the list, which stays.
TEST(WineRun, AReadOnlyListIsReadAndStaysWithoutAWord) {
  Sandbox sandbox;
  const std::string photo = WriteAcceptedPhoto(sandbox, 0);
  const std::string list = sandbox.WriteFile("photos.txt", photo + "\r\n");
  ASSERT_TRUE(::SetFileAttributesA(list.c_str(), FILE_ATTRIBUTE_READONLY));
  RunResult run = sandbox.Run({"fcc", list});
  ExpectWellBehaved(run, "read-only list");
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(sandbox.TraceLines(), (Lines{kCreated, kModeSet, expected::Added(photo, 0),
                                         "VSLibStart(0)", "VSLibClose()"}));
  EXPECT_TRUE(FileExists(list));
  ::SetFileAttributesA(list.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileA(list.c_str());
}

}  // namespace
