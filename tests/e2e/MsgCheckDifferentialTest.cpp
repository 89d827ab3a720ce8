// tellan-msgcheck against the program itself: for random message files and
// for the checker's fixtures, the texts its "box" says a user sees are the
// texts tellan shows that user on the terminal, so that the checker cannot
// drift from the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/MsgCheckOutput.h"
#include "common/RandomMessageFile.h"
#include "common/SettingsStore.h"
#include "common/ShippedCultures.h"
#include "e2e/Harness.h"
#include "e2e/Photos.h"
#include "platform/posix/messagebox/TerminalText.h"

namespace {

using e2e::RunOptions;
using e2e::RunResult;
using e2e::Sandbox;

struct CheckerRun {
  int status = -1;
  std::string out;
};

// The checker with the environment a box of tellan gets in Sandbox::Run;
// with neither store nor lang, with nothing but PATH, as a CI job may run it.
CheckerRun RunChecker(const Sandbox& box, const std::vector<std::string>& args,
                      const std::string& store, const std::string& lang) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
  if (!lang.empty()) env.push_back("LANG=" + lang);
  if (!store.empty()) env.push_back("TELLAN_REGISTRY_FILE=" + store);
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  std::vector<std::string> argv = {TELLAN_MSGCHECK_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(box.Dir().c_str()) != 0) _exit(126);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    std::vector<char*> a;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    std::vector<char*> e;
    for (std::string& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    execve(a[0], a.data(), e.data());
    _exit(127);
  }
  close(out[1]);
  CheckerRun run;
  char buffer[4096];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    run.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// What tellan shows one user with the settings in store: the title and text
// of the three boxes a run can show.
struct Shown {
  std::string title;
  std::string noSupportFile;
  std::string incNoSupportFile;
  std::string createLib;
};

Shown ShownByTellan(const Sandbox& box, const std::string& store, const std::string& lang) {
  Shown shown;
  const std::map<std::string, std::string> env = {{"LANG", lang}, {"TELLAN_REGISTRY_FILE", store}};
  std::string empty = box.WriteFile("empty.txt", "");
  RunResult none = box.Run(RunOptions({"fcc", empty}, env));
  if (none.boxes.size() != 1) throw std::runtime_error("no box: " + none.terminal);
  shown.title = none.boxes[0].title;
  shown.noSupportFile = none.boxes[0].text;

  std::string some =
      box.WriteFile("some.txt", e2e::AcceptedPhoto(0) + "\n" + box.Path("gone.png") + "\n");
  RunResult partly = box.Run(RunOptions({"fcc", some}, env));
  if (partly.boxes.size() != 1) throw std::runtime_error("no box: " + partly.terminal);
  shown.incNoSupportFile = partly.boxes[0].text;

  std::map<std::string, std::string> failing = env;
  failing["VSLIB_CREATE_RESULT"] = "-5";
  std::string one = box.WriteFile("one.txt", e2e::AcceptedPhoto(0) + "\n");
  RunResult failed = box.Run(RunOptions({"fcc", one}, failing));
  if (failed.boxes.size() != 1) throw std::runtime_error("no box: " + failed.terminal);
  shown.createLib = failed.boxes[0].text;
  return shown;
}

// The preview is what the box holds; the harness reads the box on a UTF-8
// terminal, which shows the controls of a text escaped rather than obeying them.
std::string OnTerminal(const std::string& text) { return platform::TextForTerminal(text, "UTF-8"); }

void ExpectSameBoxesAs(const CheckerRun& checked, const Shown& shown) {
  ASSERT_GE(checked.status, 0);
  ASSERT_LE(checked.status, 2) << checked.out;
  EXPECT_EQ(OnTerminal(expected::JsonText(checked.out, "box", "MsgBoxTitle")), shown.title)
      << checked.out;
  EXPECT_EQ(OnTerminal(expected::JsonText(checked.out, "box", "ErrVSTNoSupportFile")),
            shown.noSupportFile)
      << checked.out;
  EXPECT_EQ(OnTerminal(expected::JsonText(checked.out, "box", "ErrVSTIncNoSupportFile")),
            shown.incNoSupportFile)
      << checked.out;
  EXPECT_EQ(OnTerminal(expected::JsonText(checked.out, "createLibShown", "text")), shown.createLib)
      << checked.out;
}

void ExpectSameBoxes(const Sandbox& box, const std::vector<std::string>& files,
                     const std::string& store, const std::string& lang) {
  std::vector<std::string> args = {"--json", "--locale", lang};
  args.insert(args.end(), files.begin(), files.end());
  ExpectSameBoxesAs(RunChecker(box, args, store, lang), ShownByTellan(box, store, lang));
}

// The shipped files in a sandbox, found by tellan through the settings.
std::string WithShippedFiles(const Sandbox& box) {
  const std::string examples = std::string(TELLAN_EXAMPLES_DIR) + "/messages";
  box.WriteFile("product/msg/M.xml", e2e::ReadFile(examples + "/messages.xml"));
  box.WriteFile("product/msg/N.xml", e2e::ReadFile(examples + "/messages-neutral.xml"));
  return box.WriteFile("settings.reg",
                       expected::SettingsStoreText(box.Path("product"), "msg", "M.xml", "N.xml"));
}

const char* const kLocales[] = {"de_DE.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8",
                                "de_AT.UTF-8"};

TEST(MsgCheckDifferential, RandomFilesShowWhatTheCheckerSays) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expected::RandomMessageFile random(seed);
    Sandbox box;
    box.WriteFile("product/msg/M.xml", random.File());
    // Now and then no neutral file at all.
    if (seed % 4 != 0) box.WriteFile("product/msg/N.xml", random.File());
    std::string store = box.WriteFile(
        "settings.reg", expected::SettingsStoreText(box.Path("product"), "msg", "M.xml", "N.xml"));
    ExpectSameBoxes(box, {}, store, kLocales[seed % (sizeof kLocales / sizeof kLocales[0])]);
  }
}

// The fixtures given as files, with the user each one is about.
TEST(MsgCheckDifferential, FixtureFilesShowWhatTheCheckerSays) {
  struct Row {
    const char* fixture;
    const char* lang;
  };
  const Row rows[] = {
      {"lcid-decimal.xml", "de_DE.UTF-8"},
      {"doctype.xml", "de_DE.UTF-8"},
      {"key-absent.xml", "ja_JP.UTF-8"},
      {"not-well-formed.xml", "ja_JP.UTF-8"},
      {"lcid-duplicate.xml", "de_DE.UTF-8"},
      {"key-empty.xml", "en_US.UTF-8"},
      {"createlib-percent.xml", "en_US.UTF-8"},
      {"neutral-overridden.xml", "fr_FR.UTF-8"},
      {"encoding.xml", "de_DE.UTF-8"},
      // Mistakes the checker names by comparing texts, identities and bytes
      // (a title of two lines, text-whitespace.xml, cannot be told from the
      // text below it in a box on a terminal).
      {"text-element.xml", "de_DE.UTF-8"},
      {"text-blank.xml", "ja_JP.UTF-8"},
      {"lcid-no-user.xml", "de_DE.UTF-8"},
      {"lcid-leading.xml", "de_DE.UTF-8"},
      {"attribute-case.xml", "de_DE.UTF-8"},
      {"culture-commented.xml", "ja_JP.UTF-8"},
      {"truncated.xml", "fr_FR.UTF-8"},
      {"encoding-mixed.xml", "fr_FR.UTF-8"},
      {"encoding-cp1252-as-latin1.xml", "de_DE.UTF-8"},
      {"encoding-koi8r-as-ibm866.xml", "ru_RU.UTF-8"},
      {"locate-utf16.xml", "ja_JP.UTF-8"},
  };
  const std::string fixtures = TELLAN_MSGCHECK_FIXTURES;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fixture);
    Sandbox box;
    // tellan finds them through the settings, the checker is given them.
    box.WriteFile("product/msg/M.xml", e2e::ReadFile(fixtures + "/" + row.fixture));
    box.WriteFile("product/msg/N.xml", e2e::ReadFile(fixtures + "/clean.xml"));
    std::string store = box.WriteFile(
        "settings.reg", expected::SettingsStoreText(box.Path("product"), "msg", "M.xml", "N.xml"));
    ExpectSameBoxes(box, {fixtures + "/" + row.fixture, fixtures + "/clean.xml"}, store, row.lang);
  }
}

// A CI job runs the checker without LANG: --lcid still predicts what tellan
// shows a user of that locale, every character of it.
TEST(MsgCheckDifferential, AnEmptyEnvironmentWithLcidShowsWhatTellanShowsTheUser) {
  for (const expected::ShippedCulture& culture : expected::kShippedCultures) {
    SCOPED_TRACE(culture.locale);
    Sandbox box;
    std::string store = WithShippedFiles(box);
    char lcid[16];
    (void)std::snprintf(lcid, sizeof lcid, "%04X", static_cast<unsigned>(culture.lcid));
    CheckerRun checked = RunChecker(
        box,
        {"--json", "--lcid", lcid, box.Path("product/msg/M.xml"), box.Path("product/msg/N.xml")},
        "", "");
    EXPECT_EQ(checked.status, 0) << checked.out;
    ExpectSameBoxesAs(checked, ShownByTellan(box, store, culture.locale));
    EXPECT_EQ(
        expected::JsonText(checked.out, "box", "ErrVSTNoSupportFile")
            .compare(0, std::string(culture.noSupportFileStart).size(), culture.noSupportFileStart),
        0)
        << checked.out;
  }
}

// The culture --users says a locale reaches, as its place among the shipped
// file's cultures; -1 when the locale is not listed.
int CultureOfLocale(const std::string& json, const std::string& locale) {
  const std::size_t users = json.find("\"users\":[");
  const std::size_t at = json.find("\"" + locale + "\"", users);
  if (users == std::string::npos || at == std::string::npos) return -1;
  const std::size_t culture = json.rfind("\"culture\":", at);
  if (culture == std::string::npos || culture < users) return -1;
  return std::atoi(json.c_str() + culture + 10);
}

// --users against tellan's own choice: each sampled locale reaches the
// culture whose texts tellan shows its user; every shipped culture is reached.
TEST(MsgCheckDifferential, UsersReachTheCultureTellanShowsThem) {
  struct Row {
    const char* windowsName;  // as --users lists it
    const char* lang;         // the Linux locale of such a user
  };
  const Row rows[] = {{"ja-JP", "ja_JP.UTF-8"}, {"de-DE", "de_DE.UTF-8"}, {"fr-FR", "fr_FR.UTF-8"},
                      {"en-US", "en_US.UTF-8"}, {"fr-CA", "fr_CA.UTF-8"}, {"de-AT", "de_AT.UTF-8"},
                      {"pt-BR", "pt_BR.UTF-8"}};
  // The shipped file's cultures in document order.
  const std::uint32_t order[] = {0x0409, 0x0411, 0x0407, 0x040C};
  Sandbox box;
  std::string store = WithShippedFiles(box);
  CheckerRun checked = RunChecker(
      box, {"--json", "--users", box.Path("product/msg/M.xml"), box.Path("product/msg/N.xml")}, "",
      "");
  ASSERT_EQ(checked.status, 0) << checked.out;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.windowsName);
    const int culture = CultureOfLocale(checked.out, row.windowsName);
    ASSERT_GE(culture, 1) << checked.out;
    ASSERT_LE(culture, 4) << checked.out;
    const expected::ShippedCulture* reached = nullptr;
    for (const expected::ShippedCulture& shipped : expected::kShippedCultures) {
      if (shipped.lcid == order[culture - 1]) reached = &shipped;
    }
    ASSERT_NE(reached, nullptr);
    Shown shown = ShownByTellan(box, store, row.lang);
    EXPECT_EQ(shown.createLib, expected::CreateLibText(*reached, -5));
  }
  for (const std::uint32_t lcid : order) {
    const expected::ShippedCulture* culture = nullptr;
    for (const expected::ShippedCulture& shipped : expected::kShippedCultures) {
      if (shipped.lcid == lcid) culture = &shipped;
    }
    ASSERT_NE(culture, nullptr);
    EXPECT_GE(CultureOfLocale(checked.out, culture->name), 1) << culture->name;
  }
}

}  // namespace
