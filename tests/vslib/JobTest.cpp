// The print job that VSLibStart writes: its folder, its manifest and the line
// that names it on standard output.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "LibraryTest.h"
#include "TestImages.h"
#include "vslib/VSLib.h"
#include "vslib/ResultCodes.h"

namespace vslib_test {
namespace {

using ::testing::MatchesRegex;

// Every test of this fixture inherits LibraryTest's SetUp, which points VSLIB_JOB_DIR at JobDir()
// inside the test's own folder, so JobFolders() sees only the jobs this test started.
class JobTest : public LibraryTest {
 protected:
  // Starts a job of the given files, all expected to be accepted.
  void StartJob(const std::vector<std::string>& paths) {
    // An ASSERT failing in this void helper returns from the helper only; the calling test goes on
    // with its next line, so a failed start shows up later as a wrong folder count.
    OpenForFiles();
    // Streaming the path names the refused file in the failure message.
    for (const std::string& path : paths) ASSERT_EQ(VSLibAddFile(path.c_str(), 1), 0) << path;
    ASSERT_EQ(VSLibStart(0), 0);
    ASSERT_EQ(VSLibClose(), 0);
  }
};

TEST_F(JobTest, ManifestListsTheAcceptedImagesInOrder) {
  WriteJpeg(PathOf("first.jpg"), 640, 480);
  WritePng(PathOf("say \"hi\".png"), 300, 200);
  WriteBmp(PathOf("third.bmp"), 64, 100, true);
  OpenForFiles();
  ASSERT_EQ(VSLibAddFile(PathOf("first.jpg").c_str(), 1), 0);
  // The missing file is refused with kFileMissing and must leave no manifest line, so the job
  // holds three images, not four.
  ASSERT_EQ(VSLibAddFile(PathOf("missing.jpg").c_str(), 1), vslib::kFileMissing);
  ASSERT_EQ(VSLibAddFile(PathOf("say \"hi\".png").c_str(), 1), 0);
  ASSERT_EQ(VSLibAddFile(PathOf("third.bmp").c_str(), 1), 0);
  ::testing::internal::CaptureStdout();
  const int32_t started = VSLibStart(0);
  const std::string announced = ::testing::internal::GetCapturedStdout();
  // The result is checked only after GetCapturedStdout, so the capture is always ended even when
  // the start fails.
  ASSERT_EQ(started, 0);

  const std::vector<std::string> folders = JobFolders();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_THAT(folders[0], MatchesRegex(".*/jobs/job-[0-9]{8}-[0-9]{6}"));
  // Each path is written in double quotes, with a backslash before every quote inside it, followed
  // by the format and width x height: say "hi".png becomes "…/say \"hi\".png" PNG 300x200. The
  // top-down BMP, stored with a negative height, is still listed as 64x100.
  EXPECT_EQ(ReadBytes(folders[0] + "/manifest.txt"),
            "\"" + PathOf("first.jpg") + "\" JPEG 640x480\n" + "\"" + PathOf("say \\\"hi\\\".png") +
                "\" PNG 300x200\n" + "\"" + PathOf("third.bmp") + "\" BMP 64x100\n");
  EXPECT_EQ(announced, "VSLIB: job started in " + folders[0] + " with 3 image(s)\n");
}

// Three starts must leave three separate folders rather than adding to a job that already exists.
TEST_F(JobTest, EveryStartGetsAFolderOfItsOwn) {
  WriteJpeg(PathOf("a.jpg"), 640, 480);
  WriteGifHeader(PathOf("b.gif"), 100, 100);
  StartJob({PathOf("a.jpg")});
  StartJob({PathOf("b.gif")});
  StartJob({PathOf("a.jpg"), PathOf("b.gif")});

  const std::vector<std::string> folders = JobFolders();
  ASSERT_EQ(folders.size(), 3u);
  size_t manifestLines = 0;
  for (const std::string& folder : folders) {
    const std::string manifest = ReadBytes(folder + "/manifest.txt");
    manifestLines += static_cast<size_t>(std::count(manifest.begin(), manifest.end(), '\n'));
  }
  // 1 + 1 + 2 = 4 lines: each manifest lists its own job's files and nothing from the other jobs.
  EXPECT_EQ(manifestLines, 4u);
}

TEST_F(JobTest, MissingJobFoldersAreCreated) {
  WriteJpeg(PathOf("a.jpg"), 640, 480);
  // The trailing slash and the two missing levels above jobs must not stop the library from
  // creating the whole chain.
  SetSetting("VSLIB_JOB_DIR", PathOf("deep/er/jobs/"));
  StartJob({PathOf("a.jpg")});
  std::error_code error;
  std::vector<std::string> found;
  // With the error_code overload, a missing folder yields no entries instead of throwing, and the
  // size check below then reports it.
  for (const auto& entry : std::filesystem::directory_iterator(PathOf("deep/er/jobs"), error))
    found.push_back(entry.path().string());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_THAT(found[0], MatchesRegex(".*/deep/er/jobs/job-[0-9]{8}-[0-9]{6}"));
  EXPECT_TRUE(std::filesystem::is_regular_file(found[0] + "/manifest.txt"));
}

// When VSLIB_JOB_DIR is unset, jobs go to vslib-jobs in the current directory; moving into the
// test folder keeps them there, where TearDown removes them.
TEST_F(JobTest, DefaultJobDirectoryIsInTheCurrentDirectory) {
  WriteJpeg(PathOf("a.jpg"), 640, 480);
  ClearSetting("VSLIB_JOB_DIR");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(PathOf(""));
  StartJob({PathOf("a.jpg")});
  // The previous directory is restored before any check, so the process does not stay inside a
  // folder that TearDown deletes.
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("vslib-jobs")));
  EXPECT_FALSE(std::filesystem::is_empty(PathOf("vslib-jobs")));
}

// A link planted as vslib-jobs in the folder the caller runs from: the job
// is not written through it.
TEST_F(JobTest, APlantedLinkIsNoJobDirectory) {
  WriteJpeg(PathOf("a.jpg"), 640, 480);
  ASSERT_EQ(mkdir(PathOf("elsewhere").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(PathOf("here").c_str(), 0755), 0);
  // here/vslib-jobs is a link to elsewhere, and here becomes the current directory below.
  ASSERT_EQ(symlink(PathOf("elsewhere").c_str(), PathOf("here/vslib-jobs").c_str()), 0);
  ClearSetting("VSLIB_JOB_DIR");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(PathOf("here"));
  OpenForFiles();
  ASSERT_EQ(VSLibAddFile(PathOf("a.jpg").c_str(), 1), 0);
  // The start is refused with kJobNotWritten, yet close still succeeds.
  EXPECT_EQ(VSLibStart(0), vslib::kJobNotWritten);
  EXPECT_EQ(VSLibClose(), 0);
  std::filesystem::current_path(before);
  // Nothing may have been written through the link.
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("elsewhere")));
}

TEST_F(JobTest, AJobThatCannotBeWrittenIsReported) {
  WriteJpeg(PathOf("a.jpg"), 640, 480);
  // A regular file takes the place of the jobs folder that the job folders sit under, so no job
  // folder can be made.
  WriteBytes(PathOf("jobs"), "a file where the job directory should be");
  OpenForFiles();
  ASSERT_EQ(VSLibAddFile(PathOf("a.jpg").c_str(), 1), 0);
  EXPECT_EQ(VSLibStart(0), vslib::kJobNotWritten);
  EXPECT_EQ(VSLibClose(), 0);
}

}  // namespace
}  // namespace vslib_test
