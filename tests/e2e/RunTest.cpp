// The whole run as the caller starts it: the boxes on the terminal, the
// library's trace, the list file and the exit status.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/ExpectedRun.h"
#include "common/Scenarios.h"
#include "e2e/Harness.h"
#include "e2e/Photos.h"

namespace {

using e2e::FileExists;
using e2e::RunOptions;
using e2e::RunResult;
using e2e::Sandbox;
using Lines = std::vector<std::string>;

using expected::Added;
using expected::kCreated;
using expected::kIncNoSupportFile;
using expected::kModeSet;
using expected::kNoSupportFile;
using expected::kTitle;

bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The runs that every build checks alike, on the terminal here.
class TerminalSuite {
 public:
  std::string PhotoPath(scenarios::Photo photo) const { return scenarios::PhotoIn(m_box, photo); }
  std::string ListPath() const { return m_box.Path("photos.txt"); }
  void WriteList(const std::string& bytes) const { m_box.WriteFile("photos.txt", bytes); }
  void RemoveList() const { unlink(ListPath().c_str()); }
  void RemoveTrace() const { unlink(m_box.Path("trace.txt").c_str()); }
  Lines TraceLines() const { return m_box.TraceLines(); }
  bool Exists(const std::string& path) const { return FileExists(path); }

  scenarios::Observed Run(const Lines& args, const std::map<std::string, std::string>& env) const {
    RunResult run = m_box.Run(RunOptions(args, env));
    scenarios::Observed observed;
    observed.exited = run.exited;
    observed.exitStatus = run.exitStatus;
    for (const e2e::ShownBox& shown : run.boxes) {
      EXPECT_EQ(shown.icon, "(X)");  // the error style of every box of the hand-off
      observed.boxes.push_back({shown.title, shown.text, shown.traceWhenShown});
    }
    // A run that shows no box writes nothing on the terminal but what the
    // library itself prints when its job starts.
    if (run.boxes.empty() && run.terminal.rfind("VSLIB: job started", 0) != 0) {
      EXPECT_EQ(run.terminal, "");
    }
    return observed;
  }

 private:
  Sandbox m_box;
};

TEST(Run, TheRunsEveryBuildShares) {
  TerminalSuite suite;
  for (const scenarios::Scenario& row : scenarios::HandOffScenarios())
    scenarios::CheckScenario(suite, row);
}

TEST(Run, TheListStaysLockedWhileTheBoxWaits) {
  Sandbox box;
  std::string list =
      box.WriteFile("photos.txt", e2e::AcceptedPhoto(0) + "\n" + box.Path("gone.jpg") + "\n");
  bool lockedWhileShown = false;
  RunOptions options{{"fcc", list}};
  options.whileShown = [&](const e2e::ShownBox&) { lockedWhileShown = !e2e::CanLock(list); };
  RunResult run = box.Run(options);
  ASSERT_EQ(run.boxes.size(), 1u) << run.terminal;
  EXPECT_TRUE(lockedWhileShown);
  EXPECT_FALSE(FileExists(list));
}

// While the box waits, the list's name or its folder is swapped: the run
// deletes only the list it read, where it went, and nothing behind a link.
TEST(Run, WhatIsSwappedInWhileTheBoxWaitsIsNotDeleted) {
  struct Case {
    const char* what;
    bool swapFolder;
  };
  for (const Case& c : {Case{"another file renamed onto the list", false},
                        Case{"the list's folder swapped for a link", true}}) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    ASSERT_EQ(mkdir(box.Path("in").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(box.Path("target").c_str(), 0700), 0);
    const std::string list =
        box.WriteFile("in/photos.txt", e2e::AcceptedPhoto(0) + "\n" + box.Path("gone.jpg") + "\n");
    const std::string victim = box.WriteFile("target/photos.txt", "keep me\n");
    RunOptions options{{"fcc", list}};
    options.whileShown = [&](const e2e::ShownBox&) {
      if (c.swapFolder) {
        ASSERT_EQ(rename(box.Path("in").c_str(), box.Path("moved").c_str()), 0);
        ASSERT_EQ(symlink(box.Path("target").c_str(), box.Path("in").c_str()), 0);
      } else {
        ASSERT_EQ(rename(victim.c_str(), list.c_str()), 0);
      }
    };
    RunResult run = box.Run(options);
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_EQ(run.boxes.size(), 1u) << run.terminal;
    EXPECT_EQ(run.boxes[0].text, kIncNoSupportFile);
    EXPECT_TRUE(Contains(box.TraceLines(), "VSLibStart(0)"));
    EXPECT_EQ(e2e::ReadFile(list), "keep me\n") << "never read, so never deleted";
    if (c.swapFolder) {
      EXPECT_FALSE(FileExists(box.Path("moved/photos.txt"))) << "the list read is deleted";
    }
  }
}

// A FIFO or device named in the list is a file the library cannot use: the
// run neither waits for a writer nor reads the device.
TEST(Run, AFifoOrDeviceInTheListIsRejectedWithoutWaiting) {
  Sandbox box;
  const std::string fifo = box.Path("pipe.jpg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string list =
      box.WriteFile("photos.txt", fifo + "\n/dev/zero\n" + e2e::AcceptedPhoto(0) + "\n");
  RunResult run = box.Run({{"fcc", list}});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.boxes.size(), 1u) << run.terminal;
  EXPECT_EQ(run.boxes[0].text, kIncNoSupportFile);
  EXPECT_TRUE(Contains(box.TraceLines(), "VSLibStart(0)"));
}

TEST(Run, AListLockedByAnotherProcessCannotBeOpened) {
  Sandbox box;
  std::string list = box.WriteFile("photos.txt", e2e::AcceptedPhoto(0) + "\n");
  int holder = open(list.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  RunResult run = box.Run({{"fcc", list}});
  close(holder);
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, kNoSupportFile);
  EXPECT_EQ(box.TraceLines(), (Lines{kCreated, kModeSet, "VSLibClose()"}));
  // As on Windows, a list another process holds locked is not deleted.
  EXPECT_TRUE(FileExists(list));
}

// A folder whose names this run may not remove. Root may remove a name from
// any folder by its capability to override permissions; the program is then
// started without it (setpriv drops it from the bounding set, so the exec
// does not grant it), as another user would be.
class FolderWithoutRemoval {
 public:
  explicit FolderWithoutRemoval(const Sandbox& box) : m_dir(box.Path("kept")) {
    mkdir(m_dir.c_str(), 0700);
  }
  ~FolderWithoutRemoval() { chmod(m_dir.c_str(), 0700); }
  FolderWithoutRemoval(const FolderWithoutRemoval&) = delete;
  FolderWithoutRemoval& operator=(const FolderWithoutRemoval&) = delete;

  bool Open() const { return chmod(m_dir.c_str(), 0700) == 0; }
  bool Close() const { return chmod(m_dir.c_str(), 0555) == 0; }

  // False as root where the capability cannot be dropped (no CAP_SETPCAP).
  static bool CanStartWithoutOverride() {
    if (geteuid() != 0) return true;
    std::string command = kSetpriv;
    for (const char* option : kDropOverride) command += std::string(" ") + option;
    return std::system((command + " -- /bin/true >/dev/null 2>&1").c_str()) == 0;
  }
  static RunOptions Started(Lines args) {
    RunOptions options{std::move(args)};
    if (geteuid() == 0) {
      options.program = kSetpriv;
      options.args.insert(options.args.begin(),
                          {kDropOverride[0], kDropOverride[1], "--", TELLAN_PROGRAM});
    }
    return options;
  }

 private:
  static constexpr const char* kSetpriv = "/usr/bin/setpriv";
  static constexpr const char* kDropOverride[] = {"--inh-caps=-all",
                                                  "--bounding-set=-dac_override,-fowner"};
  std::string m_dir;
};

// A list that was read but cannot be deleted: the run ends as it would
// have, with no word about the list, which stays.
TEST(Run, AListThatWasReadButCannotBeDeletedEndsTheRunSilently) {
  if (!FolderWithoutRemoval::CanStartWithoutOverride())
    GTEST_SKIP() << "setpriv cannot drop a capability here";
  Sandbox box;
  FolderWithoutRemoval folder(box);
  const std::string accepted = e2e::AcceptedPhoto(0);
  const std::string gone = box.Path("gone.jpg");
  struct Case {
    const char* name;
    std::string bytes;
    bool withTerminal;
    std::vector<std::string> boxTexts;
    Lines added;
  };
  const Case cases[] = {
      {"every file accepted, no terminal", accepted + "\n", false, {}, {Added(accepted, 0)}},
      {"one of two rejected",
       accepted + "\n" + gone + "\n",
       true,
       {kIncNoSupportFile},
       {Added(accepted, 0), Added(gone, expected::kMissingFileCode)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(folder.Open());
    unlink(box.Path("trace.txt").c_str());
    const std::string list = box.WriteFile("kept/photos.txt", c.bytes);
    ASSERT_TRUE(folder.Close());
    RunOptions options = FolderWithoutRemoval::Started({"fcc", list});
    options.withTerminal = c.withTerminal;
    RunResult run = box.Run(options);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput, "");
    std::vector<std::string> texts;
    for (const e2e::ShownBox& shown : run.boxes) texts.push_back(shown.text);
    EXPECT_EQ(texts, c.boxTexts) << run.terminal;
    Lines trace{kCreated, kModeSet};
    trace.insert(trace.end(), c.added.begin(), c.added.end());
    trace.insert(trace.end(), {"VSLibStart(0)", "VSLibClose()"});
    EXPECT_EQ(box.TraceLines(), trace);
    EXPECT_TRUE(FileExists(list));
  }
}

TEST(Run, AListEndsAtCtrlZ) {
  Sandbox box;
  std::string list = box.WriteFile("photos.txt", "\x1A" + e2e::AcceptedPhoto(0) + "\n");
  RunResult run = box.Run({{"fcc", list}});
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, kNoSupportFile);
  EXPECT_EQ(box.TraceLines(), (Lines{kCreated, kModeSet, "VSLibClose()"}));
}

TEST(Run, RelativePathsAndBlanksReachTheLibraryAsGiven) {
  Sandbox box;
  struct Form {
    Lines args;
    std::string listName;
  };
  const Form forms[] = {
      {{"fcc", "my photos.txt"}, "my photos.txt"},  // blanks stay in the path
      {{"fcc", "-dash.txt"}, "dash.txt"},           // a leading '-' of the path is dropped too
  };
  for (const Form& form : forms) {
    std::string list = box.WriteFile(form.listName, e2e::AcceptedPhoto(0) + "\n");
    unlink(box.Path("trace.txt").c_str());
    RunOptions options{form.args};
    options.workingDirectory = box.Dir();
    RunResult run = box.Run(options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.boxes.empty()) << run.terminal;
    EXPECT_EQ(box.TraceLines(), (Lines{kCreated, kModeSet, Added(e2e::AcceptedPhoto(0), 0),
                                       "VSLibStart(0)", "VSLibClose()"}))
        << ::testing::PrintToString(form.args);
    EXPECT_FALSE(FileExists(list)) << ::testing::PrintToString(form.args);
  }
}

TEST(Run, WithoutATerminalTheBoxGoesToStandardErrorAndTheRunGoesOn) {
  Sandbox box;
  std::string list = box.WriteFile("photos.txt", box.Path("gone.jpg") + "\n");
  RunOptions options{{"fcc", list}};
  options.withTerminal = false;
  RunResult run = box.Run(options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errorOutput, std::string("(X) ") + kTitle + "\n" + kNoSupportFile + "\n");
  EXPECT_TRUE(Contains(box.TraceLines(), "VSLibClose()"));
  EXPECT_FALSE(FileExists(list));
}

TEST(Run, ADirectoryIsNotAList) {
  Sandbox box;
  std::string dir = box.Path("folder");
  box.WriteFile("folder/inside.txt", "x");
  RunResult run = box.Run({{"fcc", dir}});
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, kNoSupportFile);
  EXPECT_TRUE(FileExists(dir));
}

}  // namespace
