// The diagnostic trail of a run against the recording fakes: one entry per
// run as LogLevel asks, naming what failed and what it affected, and nothing
// of the run changed when the log cannot be written.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/TELLANApp.h"
#include "app/TELLANDlg.h"
#include "fakes/FakeSettings.h"
#include "fakes/Fakes.h"
#include "settings/RunTrail.h"

namespace {

using Type = platform::EventLogApi::Type;

// The photo list the run is given. Scenarios remove, lock or break this one file in the fake file
// system.
const char kList[] = "list.txt";
const char kSettingsKey[] = "Software\\ORDEX\\Vistello2\\MARVO";

// Packs a value into four bytes, least significant first, as a stored DWORD. For example, 2
// becomes the bytes 02 00 00 00.
std::string Dword(std::uint32_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                     static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

// One run of the application against fresh fakes. Each test builds its own, so files, settings and
// log entries start from this state.
struct TrailRun {
  fakes::FakeEnvironment env;
  fakes::FakeSettings settings;  // no message file: the boxes' settings are missing

  // Three names, one per line. A full run reports them as 3 file(s) handed to the library.
  TrailRun() { env.files.files[kList].bytes = "a.jpg\nb.jpg\nc.jpg\n"; }
  // Stores LogLevel as DWORD-typed bytes in the default view. Without this call the value is
  // absent.
  void LogLevel(std::uint32_t level) {
    settings.registry.SetValue(kSettingsKey, "LogLevel", Dword(level), false,
                               fakes::FakeRegistry::kTypeDword);
  }
  // Sets the parameters "fcc" and the list name, and runs through the dialog's OnInitDialog. It
  // then clears the parameters so a later run does not inherit them. It returns what the fakes
  // recorded, which the fault test compares across runs.
  std::vector<std::string> Go() {
    theApp.SetParameters({"fcc", kList});
    CTELLANDlg dlg;
    dlg.OnInitDialog();
    theApp.SetParameters({});
    return fakes::Events();
  }
};

enum class Scenario { kAccepted, kMissing, kLocked, kReadError, kCreate, kMode, kSomeRejected };

// Each scenario breaks exactly one thing; kAccepted changes nothing.
void Arrange(TrailRun& run, Scenario scenario) {
  switch (scenario) {
    case Scenario::kAccepted:
      break;
    case Scenario::kMissing:
      run.env.files.files.clear();
      break;
    case Scenario::kLocked:
      run.env.files.lockedElsewhere.insert(kList);
      break;
    case Scenario::kReadError:
      // 8 bytes cover "a.jpg\n" (6 bytes) and two more, so the expected text reports the read
      // error after 1 line.
      run.env.files.files[kList].failAfter = 8;
      break;
    case Scenario::kCreate:
      // The nonzero library results 7 and 11 reappear verbatim in the expected entry text.
      fakes::VSLib().createResult = 7;
      break;
    case Scenario::kMode:
      fakes::VSLib().setModeResult = 11;
      break;
    case Scenario::kSomeRejected:
      // Only b.jpg gets a nonzero result, which the entry reports as 1 of 3 file(s) rejected.
      fakes::VSLib().addFile = [](const std::string& p) { return p == "b.jpg" ? 3 : 0; };
      break;
  }
}

TEST(RunTrail, OneEntryPerFailedRunNamesWhatFailedAndWhatItAffected) {
  // Expected with both the first list failure and the first library failure, because TrailRun
  // leaves the settings for the message boxes missing.
  const std::string settingsLine =
      "Settings: the key HKEY_LOCAL_MACHINE\\Software\\ORDEX\\Vistello2";
  struct Case {
    Scenario scenario;
    std::uint32_t eventId;
    std::vector<std::string> lines;  // each a part of the entry's text
  };
  // List failures keep the list file for the caller and log kEventListFailure. Library failures
  // delete it and log kEventLibraryFailure, including a partial rejection after the library
  // started.
  const Case cases[] = {
      {Scenario::kMissing,
       trail::kEventListFailure,
       {"TELLAN could not read the photo list.",
        "Photo list \"list.txt\": not found (system error 2); nothing was handed to the library.",
        settingsLine, "Photo list \"list.txt\" kept for the caller."}},
      {Scenario::kLocked,
       trail::kEventListFailure,
       {"Photo list \"list.txt\": held by another program (system error 32)",
        "kept for the caller."}},
      {Scenario::kReadError,
       trail::kEventListFailure,
       {"Photo list \"list.txt\": read error (system error 5) after 1 line(s); the library was "
        "not started.",
        "kept for the caller."}},
      {Scenario::kCreate,
       trail::kEventLibraryFailure,
       {"The imaging library did not take the whole photo list.",
        "Imaging library: VSLibCreate(0, 0, 0, 0) returned 7; the library was not started.",
        settingsLine, "Photo list \"list.txt\" deleted."}},
      {Scenario::kMode,
       trail::kEventLibraryFailure,
       {"Imaging library: VSLibSetMode(2) returned 11; the library was not started.",
        "Photo list \"list.txt\" deleted."}},
      {Scenario::kSomeRejected,
       trail::kEventLibraryFailure,
       {"Photo list \"list.txt\": 1 of 3 file(s) rejected by the library (VSLibAddFile).",
        "Imaging library started (VSLibStart).", "Photo list \"list.txt\" deleted."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scenario));
    TrailRun run;
    Arrange(run, c.scenario);
    run.Go();
    ASSERT_EQ(run.env.eventLog.entries.size(), 1u);
    const fakes::LoggedEvent& entry = run.env.eventLog.entries[0];
    EXPECT_EQ(entry.eventId, c.eventId);
    EXPECT_EQ(entry.type, Type::kError);
    for (const std::string& line : c.lines) {
      EXPECT_NE(entry.text.find(line), std::string::npos) << line << "\nin:\n" << entry.text;
    }
  }
}

// LogLevel absent logs failures only; 0 logs nothing; 1 logs failures; 2 or more (7 here) also
// logs a completed run. A failed run at level 2 still gives only its failure event.
TEST(RunTrail, LogLevelChoosesNoneFailedOrEveryRun) {
  struct Case {
    Scenario scenario;
    bool stored;
    std::uint32_t level;
    std::set<std::uint32_t> events;
  };
  const Case cases[] = {
      {Scenario::kAccepted, false, 0, {}},  // absent: failures only
      {Scenario::kMissing, false, 0, {trail::kEventListFailure}},
      {Scenario::kMissing, true, 0, {}},
      {Scenario::kMissing, true, 1, {trail::kEventListFailure}},
      {Scenario::kAccepted, true, 1, {}},
      {Scenario::kAccepted, true, 2, {trail::kEventRunCompleted}},
      {Scenario::kAccepted, true, 7, {trail::kEventRunCompleted}},
      {Scenario::kMissing, true, 2, {trail::kEventListFailure}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.scenario)) + " level " +
                 std::to_string(c.level));
    TrailRun run;
    if (c.stored) run.LogLevel(c.level);
    Arrange(run, c.scenario);
    run.Go();
    std::set<std::uint32_t> events;
    for (const auto& entry : run.env.eventLog.entries) events.insert(entry.eventId);
    EXPECT_EQ(events, c.events);
    // No level gives more than one entry for a single run.
    EXPECT_LE(run.env.eventLog.entries.size(), 1u);
  }
}

TEST(RunTrail, ASuccessfulRunAtLevelTwoTellsWhatItDid) {
  TrailRun run;
  run.LogLevel(2);
  run.Go();
  ASSERT_EQ(run.env.eventLog.entries.size(), 1u);
  // A run without failure is logged as information. Its text carries the counts and outcomes but
  // no settings line.
  EXPECT_EQ(run.env.eventLog.entries[0].type, Type::kInformation);
  EXPECT_EQ(run.env.eventLog.entries[0].text,
            "TELLAN ran without a failure.\n"
            "Photo list \"list.txt\": 3 file(s) handed to the library, none rejected.\n"
            "Imaging library started (VSLibStart).\n"
            "Photo list \"list.txt\" deleted.");
}

TEST(RunTrail, ALogLevelStoredAsAnotherTypeIsTheDefault) {
  TrailRun run;
  // A zero stored as string-typed bytes is ignored. Read as level 0 it would silence the log, but
  // the missing-list failure is still logged, as with no value.
  run.settings.registry.SetValue(kSettingsKey, "LogLevel", Dword(0));  // REG_SZ bytes
  Arrange(run, Scenario::kMissing);
  run.Go();
  EXPECT_EQ(run.env.eventLog.entries.size(), 1u);
}

// First, a run with a working log yields the recorded events and the message-box count. Then, for
// each log fault, a fresh run must repeat both exactly and leave no entry.
TEST(RunTrail, ALogThatFailsOrThrowsChangesNothingOfTheRun) {
  for (Scenario scenario :
       {Scenario::kAccepted, Scenario::kMissing, Scenario::kSomeRejected, Scenario::kCreate}) {
    std::vector<std::string> expected;
    std::size_t boxes = 0;
    {
      TrailRun run;
      run.LogLevel(2);
      Arrange(run, scenario);
      expected = run.Go();
      boxes = run.env.messageBox.boxes.size();
      ASSERT_EQ(run.env.eventLog.entries.size(), 1u);
    }
    for (auto fault :
         {fakes::RecordingEventLog::Fault::kFails, fakes::RecordingEventLog::Fault::kThrows}) {
      // Combines scenario and fault into one number, with the scenario in the tens.
      SCOPED_TRACE(static_cast<int>(scenario) * 10 + static_cast<int>(fault));
      TrailRun run;
      run.LogLevel(2);
      run.env.eventLog.fault = fault;
      Arrange(run, scenario);
      EXPECT_EQ(run.Go(), expected);
      EXPECT_EQ(run.env.messageBox.boxes.size(), boxes);
      EXPECT_TRUE(run.env.eventLog.entries.empty());
    }
  }
}

TEST(RunTrail, NamesFromOutsideCannotBreakALineOrForgeAnother) {
  // Control characters and DEL become \x followed by two uppercase hex digits, and a double quote
  // gets a backslash. A quoted name therefore cannot close its quotes or start a new line in the
  // entry.
  EXPECT_EQ(trail::Quoted("a\nb\"c\x7f\\d"), "\"a\\x0Ab\\\"c\\x7F\\d\"");
  trail::RunRecord record;
  // A failure noted twice appears once. The event id comes from the list failure even though the
  // settings failure was noted first. The lines follow the heading in the order each was first
  // noted.
  record.NoteFailure(trail::Part::kSettings, "same");
  record.NoteFailure(trail::Part::kList, "list");
  record.NoteFailure(trail::Part::kSettings, "same");
  trail::Entry entry;
  ASSERT_TRUE(record.Compose(trail::kLogFailures, &entry));
  EXPECT_EQ(entry.eventId, trail::kEventListFailure);
  EXPECT_EQ(entry.text, "TELLAN could not read the photo list.\nsame\nlist");
}

}  // namespace
