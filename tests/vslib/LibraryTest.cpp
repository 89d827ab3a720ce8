/*
 * Gives each test a fresh folder, made by mkdtemp under the system temp directory, and sends the
 * library's trace and job output into it through environment settings. TearDown closes the
 * library, clears the same settings and removes the folder. PathOf builds names inside that
 * folder. TraceLines returns the trace split into lines, and JobFolders returns the job
 * directories sorted.
 */
#include "LibraryTest.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ExpectedRun.h"
#include "vslib/VSLib.h"

namespace vslib_test {
namespace {

// Each test starts and ends with all of these unset, so no value leaks in from the environment or
// from an earlier test.
const char* const kSettings[] = {"VSLIB_TRACE", "VSLIB_JOB_DIR", "VSLIB_CREATE_RESULT",
                                 "VSLIB_SETMODE_RESULT"};

}  // namespace

void LibraryTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vslib-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why the buffer must be writable.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  m_folder = pattern;
  for (const char* name : kSettings) ClearSetting(name);
  SetSetting("VSLIB_TRACE", TracePath());
  SetSetting("VSLIB_JOB_DIR", JobDir());
}

void LibraryTest::TearDown() {
  // Closing here covers tests that stop before their own VSLibClose.
  VSLibClose();
  for (const char* name : kSettings) ClearSetting(name);
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

std::string LibraryTest::PathOf(const std::string& name) const { return m_folder + "/" + name; }

std::vector<std::string> LibraryTest::TraceLines() const {
  std::ifstream in(TracePath(), std::ios::binary);
  std::ostringstream trace;
  trace << in.rdbuf();
  return expected::TraceLinesOf(trace.str());
}

std::vector<std::string> LibraryTest::JobFolders() const {
  std::vector<std::string> folders;
  std::error_code error;
  // A missing job directory yields an empty list; the sort fixes the order, which the iterator
  // does not guarantee.
  for (const auto& entry : std::filesystem::directory_iterator(JobDir(), error))
    if (entry.is_directory()) folders.push_back(entry.path().string());
  std::sort(folders.begin(), folders.end());
  return folders;
}

void LibraryTest::OpenForFiles() {
  ASSERT_EQ(VSLibCreate(0, 0, 0, 0), 0);
  ASSERT_EQ(VSLibSetMode(2), 0);
}

void LibraryTest::SetSetting(const char* name, const std::string& value) {
  setenv(name, value.c_str(), 1);
}

void LibraryTest::ClearSetting(const char* name) { unsetenv(name); }

}  // namespace vslib_test
