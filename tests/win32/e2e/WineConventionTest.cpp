// The shipping program beside a VSLIB.dll built with either calling
// convention: a library that removes its own arguments (__stdcall) must not
// move the program's stack pointer. A list of thousands of lines makes any
// drift show: every call must arrive with its own arguments, the run must
// end with the box and status 0, and the list must be gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WineRun.h"
#include "common/ExpectedRun.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kListLines = 4000;

struct PhotoList {
  std::string bytes;
  Lines expectedTrace;
  std::size_t rejected = 0;
};

// Every seventh photo is one the recording library rejects; the paths differ
// in length and content, so that a call that received another call's
// arguments is seen.
PhotoList LongList() {
  PhotoList list;
  list.expectedTrace = {"VSLibCreate(0, 0, 0, 0) = 0", "VSLibSetMode(2) = 0"};
  for (int i = 0; i < kListLines; ++i) {
    bool rejected = i % 7 == 3;
    std::string path = "C:\\Photos\\" + std::string(static_cast<std::size_t>(i % 13), 'x') +
                       "\\IMG_" + std::to_string(i) + (rejected ? "-rejected" : "") + ".jpg";
    list.bytes += path + "\r\n";
    list.expectedTrace.push_back("VSLibAddFile(\"" + path + "\", 1) = " + (rejected ? "2" : "0"));
    if (rejected) ++list.rejected;
  }
  list.expectedTrace.push_back("VSLibStart(0) = 0");
  list.expectedTrace.push_back("VSLibClose() = 0");
  return list;
}

std::string ProgramBeside(const std::string& convention) {
  return winrun::WindowsPathOf(std::string(TELLAN_CONVENTION_DIR) + "/convention-" + convention +
                               "/tellan.exe");
}

TEST(WineConvention, EveryCallArrivesIntactWhicheverConventionTheLibraryUses) {
  const PhotoList list = LongList();
  ASSERT_GT(list.rejected, 0u);
  for (const char* convention : {"cdecl", "stdcall"}) {
    SCOPED_TRACE(convention);
    winrun::Sandbox sandbox;
    std::string listPath = sandbox.WriteFile("photos.txt", list.bytes);
    winrun::RunResult run = sandbox.RunProgram(ProgramBeside(convention), {"fcc", listPath});

    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].title, expected::kTitle);
    EXPECT_EQ(run.boxes[0].text, expected::kIncNoSupportFile);
    // The box comes after the last photo and before the library starts.
    Lines whenShown = expected::TraceLinesOf(run.boxes[0].traceWhenShown);
    EXPECT_EQ(whenShown, Lines(list.expectedTrace.begin(), list.expectedTrace.end() - 2));

    Lines trace = sandbox.TraceLines();
    EXPECT_EQ(trace.size(), list.expectedTrace.size());
    // The first differing call, rather than thousands of lines.
    std::size_t same = 0;
    while (same < trace.size() && same < list.expectedTrace.size() &&
           trace[same] == list.expectedTrace[same]) {
      ++same;
    }
    EXPECT_EQ(same, list.expectedTrace.size())
        << "call " << same << ": " << (same < trace.size() ? trace[same] : "(none)")
        << ", expected "
        << (same < list.expectedTrace.size() ? list.expectedTrace[same] : "(none)");
    EXPECT_FALSE(winrun::FileExists(listPath));
  }
}

}  // namespace
