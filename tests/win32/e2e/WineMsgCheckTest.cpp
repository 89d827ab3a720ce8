// tellan-msgcheck.exe against tellan.exe under Wine: for random message
// files and the checker's fixtures, the texts its "box" says the user sees
// (UTF-8) are the texts tellan.exe's boxes show (in the ANSI code page), so
// that the checker cannot drift from the Windows program either. The user is
// the test process's own: Wine hands it on to both programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WineRun.h"
#include "WineSettings.h"
#include "common/BmpImage.h"
#include "common/MsgCheckOutput.h"
#include "common/RandomMessageFile.h"
#include "common/SettingsStore.h"

namespace {

using winrun::ImportedSettings;
using winrun::RunResult;
using winrun::Sandbox;

struct ConsoleRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string out;
};

// The checker with its standard output in a pipe; the settings are the
// prefix's registry.
ConsoleRun RunChecker(const std::string& parameters) {
  ConsoleRun run;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  const std::string program = winrun::WindowsPathOf(TELLAN_MSGCHECK_EXE);
  std::string commandLine = "\"" + program + "\" " + parameters;
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  ::CloseHandle(writeEnd);
  if (started) {
    // Bounded: a checker that does not end fails this run within a minute,
    // with what it wrote so far, instead of holding the suite until ctest's
    // time-out. The pipe is drained while waiting, so a long report cannot
    // block the checker.
    const ULONGLONG deadline = ::GetTickCount64() + 60000;
    bool ended = false;
    for (;;) {
      ended = ::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0;
      DWORD available = 0;
      while (::PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD got = 0;
        if (!::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
        run.out.append(buffer, got);
      }
      if (ended || ::GetTickCount64() >= deadline) break;
    }
    if (ended) {
      ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
      ::TerminateProcess(process.hProcess, 0xFFFFFFFF);
      run.out += "\n[the checker had not ended after 60 s]";
    }
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
  }
  ::CloseHandle(readEnd);
  return run;
}

const winrun::ShownBox* OnlyBox(const RunResult& run) {
  EXPECT_EQ(run.boxes.size(), 1u);
  return run.boxes.size() == 1 ? &run.boxes[0] : nullptr;
}

// The three boxes tellan.exe shows with the settings imported, against the
// checker's account of the same settings and user.
void ExpectSameBoxes(const Sandbox& sandbox, const std::string& checkerFiles) {
  char lcid[16];
  std::snprintf(lcid, sizeof lcid, "%04lX", ::GetUserDefaultLCID());
  ConsoleRun checked = RunChecker(std::string("--json --lcid ") + lcid + checkerFiles);
  ASSERT_LE(checked.exitCode, 2u) << checked.out;
  auto text = [&](const char* object, const char* key) {
    return winrun::WideFromUtf8(expected::JsonText(checked.out, object, key));
  };

  RunResult empty = sandbox.Run({"fcc", sandbox.WriteFile("empty.txt", "")});
  const winrun::ShownBox* box = OnlyBox(empty);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->wideTitle, text("box", "MsgBoxTitle")) << checked.out;
  EXPECT_EQ(box->wideText, text("box", "ErrVSTNoSupportFile")) << checked.out;

  std::string accepted = WriteAcceptedPhoto(sandbox, 0);
  RunResult partly = sandbox.Run(
      {"fcc", sandbox.WriteFile("some.txt", accepted + "\n" + sandbox.Path("gone.png") + "\n")});
  box = OnlyBox(partly);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->wideText, text("box", "ErrVSTIncNoSupportFile")) << checked.out;

  RunResult failed = sandbox.Run({"fcc", sandbox.WriteFile("one.txt", accepted + "\n")},
                                 {{"VSLIB_CREATE_RESULT", "-5"}});
  box = OnlyBox(failed);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->wideText, text("createLibShown", "text")) << checked.out;
}

TEST(WineMsgCheck, RandomFilesShowWhatTheCheckerSays) {
  for (unsigned seed = 101; seed <= 106; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expected::RandomMessageFile random(seed);
    Sandbox sandbox;
    ::CreateDirectoryA(sandbox.Path("msg").c_str(), nullptr);
    sandbox.WriteFile("msg\\M.xml", random.File());
    if (seed % 4 != 0) sandbox.WriteFile("msg\\N.xml", random.File());
    ImportedSettings settings(sandbox,
                              expected::SettingsStoreText(sandbox.Dir(), "msg", "M.xml", "N.xml"));
    ASSERT_EQ(settings.ImportResult(), 0);
    // No files: the checker finds them through the registry, as tellan.exe.
    ExpectSameBoxes(sandbox, "");
  }
}

TEST(WineMsgCheck, FixtureFilesShowWhatTheCheckerSays) {
  const std::string fixtures = winrun::WindowsPathOf(TELLAN_MSGCHECK_FIXTURES);
  for (const char* fixture : {"lcid-decimal.xml", "doctype.xml", "key-absent.xml",
                              "createlib-percent.xml", "encoding.xml"}) {
    SCOPED_TRACE(fixture);
    Sandbox sandbox;
    ImportedSettings settings(sandbox,
                              expected::SettingsStoreText(fixtures, ".", fixture, "clean.xml"));
    ASSERT_EQ(settings.ImportResult(), 0);
    // The files given, both: the checker's catalog reads them as named.
    ExpectSameBoxes(sandbox,
                    " \"" + fixtures + "\\" + fixture + "\" \"" + fixtures + "\\clean.xml\"");
  }
}

// A preview of another user's boxes is in that user's code page, whatever
// the system's: a Japanese title on a German system is not "???".
TEST(WineMsgCheck, AnotherUsersPreviewIsInTheirCodePage) {
  const std::string fixtures = winrun::WindowsPathOf(TELLAN_MSGCHECK_FIXTURES);
  ConsoleRun checked = RunChecker(" --json --lcid 0411 \"" + fixtures + "\\key-absent.xml\" \"" +
                                  fixtures + "\\clean.xml\"");
  EXPECT_EQ(checked.exitCode, 1u) << checked.out;
  EXPECT_EQ(expected::JsonText(checked.out, "box", "MsgBoxTitle"),
            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")
      << checked.out;
}

}  // namespace

namespace {

// "/?" is a Windows console program's request for help, not a file name.
TEST(WineMsgCheck, SlashQuestionMarkShowsTheCommandLine) {
  ConsoleRun help = RunChecker("/?");
  EXPECT_EQ(help.exitCode, 0u) << help.out;
  EXPECT_EQ(help.out.rfind("usage: tellan-msgcheck", 0), 0u) << help.out;
}

// Pictures are drawn by the Linux program's desktop box: here a usage error
// that says so, with no report.
TEST(WineMsgCheck, RenderIsLinuxOnly) {
  const std::string fixtures = winrun::WindowsPathOf(TELLAN_MSGCHECK_FIXTURES);
  ConsoleRun checked = RunChecker("--json --render=boxes \"" + fixtures + "\\clean.xml\"");
  EXPECT_EQ(checked.exitCode, 3u) << checked.out;
  EXPECT_EQ(checked.out,
            "tellan-msgcheck: --render draws the Linux program's desktop box: Linux only\r\n");
}

// Settings that a 32-bit program wrote (all in the 32-bit view) are not the
// ones this 64-bit checker reads: it names the first value it missed and
// where it looked.
TEST(WineMsgCheck, SettingsInTheOtherViewAreNamed) {
  Sandbox sandbox;
  ImportedSettings settings(sandbox,
                            {{expected::SettingsStoreText(sandbox.Dir(), "msg", "M.xml", "N.xml"),
                              {winrun::RegistryView::k32Bit}}});
  ASSERT_EQ(settings.ImportResult(), 0);
  ConsoleRun checked = RunChecker("--lcid 0407");
  EXPECT_NE(checked.exitCode, 0u) << checked.out;
  for (const char* role : {"message", "neutral"}) {
    EXPECT_NE(checked.out.find(std::string("no ") + role +
                               " file is named: the settings lack InstallFolder in "
                               "HKEY_LOCAL_MACHINE\\Software\\ORDEX\\Vistello2 (64-bit view)"),
              std::string::npos)
        << checked.out;
  }
}

}  // namespace
