// The message-file module (libxml2 and ICU) is loaded only when a message
// file is read, and a program whose module is missing still shows its box,
// with the built-in texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ExpectedRun.h"
#include "e2e/Harness.h"

namespace {

using e2e::RunOptions;
using e2e::RunResult;
using e2e::Sandbox;

const std::string kExampleStore = std::string(TELLAN_EXAMPLES_BUILD_DIR) + "/vistello.reg";

// What the dynamic loader says it loaded during one run (LD_DEBUG=files).
std::string LoadedFiles(const Sandbox& box, RunOptions options) {
  const std::string log = box.Path("ld-debug");
  options.env["LD_DEBUG"] = "files";
  options.env["LD_DEBUG_OUTPUT"] = log;
  RunResult run = box.Run(std::move(options));
  EXPECT_EQ(run.exitStatus, 0);
  // The loader appends the process id to the file name.
  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(box.Dir())) {
    if (entry.path().filename().string().rfind("ld-debug.", 0) == 0) {
      loaded += e2e::ReadFile(entry.path().string());
      std::filesystem::remove(entry.path());
    }
  }
  EXPECT_NE(loaded.find("libVSLIB.so"), std::string::npos) << "the loader wrote no log";
  return loaded;
}

TEST(MessageFileModule, IsLoadedOnlyWhenAMessageFileIsRead) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool boxFromFile;
  };
  Sandbox box;
  const std::string list = box.Path("photos.txt");
  const Case cases[] = {
      {"a refused mode, no box", {"x", "y"}, false},
      {"a refused command line, no box", {"fcc"}, false},
      {"an empty list, a box from the message file", {"fcc", list}, true},
  };
  for (const Case& c : cases) {
    box.WriteFile("photos.txt", "");
    std::string loaded = LoadedFiles(
        box,
        RunOptions(c.args, {{"LANG", "de_DE.UTF-8"}, {"TELLAN_REGISTRY_FILE", kExampleStore}}));
    for (const char* library : {"tellan-xml.so", "libxml2.so", "libicuuc.so", "libicudata.so"}) {
      EXPECT_EQ(loaded.find(library) != std::string::npos, c.boxFromFile)
          << c.what << ": " << library;
    }
  }
}

TEST(MessageFileModule, WithoutAUsableOneTheBoxHasTheBuiltInTexts) {
  const std::filesystem::path program(TELLAN_PROGRAM);
  ASSERT_TRUE(std::filesystem::exists(program.parent_path() / "tellan-xml.so"));
  struct Case {
    const char* what;
    const char* moduleBytes;  // null: no module file at all
  };
  const Case cases[] = {
      {"no module", nullptr},
      {"a module file that is no library", "not a shared object\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    // A copy of the program with its imaging library and that module.
    const std::string folder = box.Path("program");
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(program, folder + "/tellan");
    std::filesystem::copy_file(program.parent_path() / "libVSLIB.so", folder + "/libVSLIB.so");
    if (c.moduleBytes != nullptr) box.WriteFile("program/tellan-xml.so", c.moduleBytes);

    const std::string list = box.WriteFile("photos.txt", "");
    RunOptions options({"fcc", list},
                       {{"LANG", "de_DE.UTF-8"}, {"TELLAN_REGISTRY_FILE", kExampleStore}});
    options.program = folder + "/tellan";
    RunResult run = box.Run(options);
    EXPECT_EQ(run.exitStatus, 0) << c.what;
    ASSERT_EQ(run.boxes.size(), 1u) << c.what << run.terminal;
    EXPECT_EQ(run.boxes[0].title, expected::kTitle) << c.what;
    EXPECT_EQ(run.boxes[0].text, expected::kNoSupportFile) << c.what;
    EXPECT_FALSE(e2e::FileExists(list)) << c.what;
  }
}

}  // namespace
