// Libraries planted in the folder the programs are run from, as when a user
// runs build/bin/tellan from a download folder: neither program loads them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/ExpectedRun.h"
#include "e2e/Harness.h"

namespace {

using e2e::RunOptions;
using e2e::RunResult;
using e2e::Sandbox;

TEST(LibraryPlanting, NoProgramLoadsALibraryFromTheCurrentFolder) {
  Sandbox box;
  const std::string planted = e2e::ReadFile(TELLAN_PLANTED_LIBRARY);
  ASSERT_FALSE(planted.empty());
  // The desktop box's GTK, loaded by name, and the C++ runtime both programs
  // need at start.
  for (const char* name : {"here/libgtk-3.so.0", "here/libstdc++.so.6"})
    box.WriteFile(name, planted);
  const std::string mark = box.Path("planted-library-ran");
  const std::string list = box.WriteFile("photos.txt", box.Path("gone.jpg") + "\n");

  RunOptions run{{"fcc", list}, {{"DISPLAY", ":97"}, {"TELLAN_PLANTED_MARK", mark}}};
  run.workingDirectory = box.Path("here");
  RunResult result = box.Run(run);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0);
  ASSERT_EQ(result.boxes.size(), 1u) << result.terminal;
  EXPECT_EQ(result.boxes[0].text, expected::kNoSupportFile);
  EXPECT_FALSE(e2e::FileExists(mark)) << "tellan loaded a planted library";

  RunOptions check{{std::string(TELLAN_EXAMPLES_DIR) + "/messages/messages.xml"},
                   {{"TELLAN_PLANTED_MARK", mark}}};
  check.program = TELLAN_MSGCHECK_PROGRAM;
  check.workingDirectory = box.Path("here");
  check.withTerminal = false;
  result = box.Run(check);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.errorOutput;
  EXPECT_FALSE(e2e::FileExists(mark)) << "tellan-msgcheck loaded a planted library";
}

}  // namespace
