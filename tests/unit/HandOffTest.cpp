// One run of the hand-off against the recording fakes: the calls on the
// imaging library, the boxes, the list's open, close and deletion, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <set>

#include "app/FatalErrorExit.h"
#include "app/TELLANApp.h"
#include "app/TELLANDlg.h"
#include "common/ExpectedRun.h"
#include "fakes/FakeSettings.h"
#include "fakes/Fakes.h"
#include "handoff/HandOff.h"
#include "platform/Services.h"
#include "res/resource.h"

namespace {

using Events = std::vector<std::string>;

// The name of the photo list in the fake file system, and the default second parameter of every
// run.
const char kList[] = "list.txt";

// One run's fake environment and settings, which last as long as the run; Go drives the dialog and
// returns the events the fakes recorded.
struct HandOffRun {
  fakes::FakeEnvironment env;
  fakes::FakeSettings settings;  // an empty settings store: built-in texts

  // In every case, failures included, OnInitDialog must return 0 and end the dialog with end code
  // 0; the parameters are emptied afterwards so that no later test sees them.
  Events Go(std::vector<std::string> params = {"fcc", kList}) {
    theApp.SetParameters(std::move(params));
    CTELLANDlg dlg;
    EXPECT_EQ(dlg.OnInitDialog(), 0);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetEndCode(), 0);
    theApp.SetParameters({});
    return fakes::Events();
  }
  // Writes the list's bytes into the fake file system; a run without this call has no list at the
  // path.
  void List(std::string bytes) { env.files.files[kList].bytes = std::move(bytes); }
  // Replaces the fake library's addFile: a path in the set answers 7, any other path 0, and the
  // runs here treat the nonzero answer as a rejected file; the lambda captures its own copy of the
  // set.
  void Reject(std::set<std::string> paths) {
    fakes::VSLib().addFile = [paths](const std::string& p) { return paths.count(p) != 0 ? 7 : 0; };
  }
};

// The event recorded for any box with the built-in title; which text a box showed is checked
// through run.env.messageBox.boxes.
const std::string kBox = std::string("MessageBox(") + expected::kTitle + ")";
// The three events with which every run that gets past library creation and the mode begins.
const Events kOpening = {"VSLibCreate(0, 0, 0, 0)", "VSLibSetMode(2)", "OpenList(list.txt)"};

Events Concat(Events a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both "\r\n" and "\n" end a line, and each name is handed over without its line ending.
TEST(HandOff, AllAcceptedStartsWithoutABox) {
  HandOffRun run;
  run.List("a.jpg\r\nb.jpg\n");
  EXPECT_EQ(run.Go(), Concat(kOpening, {"VSLibAddFile(a.jpg, 1)", "VSLibAddFile(b.jpg, 1)",
                                        "CloseList(list.txt)", "VSLibStart(0)", "VSLibClose()",
                                        "Delete(list.txt)"}));
  EXPECT_TRUE(run.env.messageBox.boxes.empty());
}

TEST(HandOff, SomeRejectedShowsTheBoxBeforeStartingWithTheListStillOpen) {
  HandOffRun run;
  run.List("a.jpg\nb.jpg\nc.jpg");
  run.Reject({"b.jpg"});
  // The box comes before CloseList, so it is shown while the list is still open, and the library
  // is started even though a file was rejected.
  EXPECT_EQ(run.Go(), Concat(kOpening, {"VSLibAddFile(a.jpg, 1)", "VSLibAddFile(b.jpg, 1)",
                                        "VSLibAddFile(c.jpg, 1)", kBox, "CloseList(list.txt)",
                                        "VSLibStart(0)", "VSLibClose()", "Delete(list.txt)"}));
  ASSERT_EQ(run.env.messageBox.boxes.size(), 1u);
  EXPECT_EQ(run.env.messageBox.boxes[0].text, platform::LoadStringA(IDS_MSG_INC_NO_SUPPORT_FILE));
  // Style 0x10 is the Windows error-icon style.
  EXPECT_EQ(run.env.messageBox.boxes[0].style, 0x10u);
}

TEST(HandOff, RejectedEmptyLineCountsAsARejectedFile) {
  HandOffRun run;
  run.List("a.jpg\n\nb.jpg\n");
  run.Reject({""});
  Events events = run.Go();
  // Index 4 follows the three opening events and a.jpg: the empty line is handed over as an empty
  // path, not skipped.
  EXPECT_EQ(events[4], "VSLibAddFile(, 1)");
  ASSERT_EQ(run.env.messageBox.boxes.size(), 1u);
  EXPECT_EQ(run.env.messageBox.boxes[0].text, platform::LoadStringA(IDS_MSG_INC_NO_SUPPORT_FILE));
  EXPECT_NE(std::find(events.begin(), events.end(), "VSLibStart(0)"), events.end());
}

// One kind of list that leaves nothing to start; reading holds the events between the mode and the
// box.
struct NothingToStart {
  const char* name;
  bool listExists;
  bool locked;
  std::string bytes;
  std::set<std::string> rejected;
  Events reading;
};

// A list that could not be opened was not consumed: it stays for the caller.
TEST(HandOff, NothingUsableShowsNoSupportFileClosesAndDeletesOnlyWhatWasRead) {
  // In "only Ctrl-Z" the 0x1A byte ends the list before its first line, so nothing is handed over
  // even though a.jpg follows it.
  const NothingToStart cases[] = {
      {"missing list", false, false, "", {}, {"OpenListFailed(list.txt)"}},
      {"list open elsewhere", true, true, "a.jpg\n", {}, {"OpenListFailed(list.txt)"}},
      {"empty list", true, false, "", {}, {"OpenList(list.txt)"}},
      {"only Ctrl-Z",
       true,
       false,
       "\x1A"
       "a.jpg\n",
       {},
       {"OpenList(list.txt)"}},
      {"all rejected",
       true,
       false,
       "a\nb\nc\n",
       {"a", "b", "c"},
       {"OpenList(list.txt)", "VSLibAddFile(a, 1)", "VSLibAddFile(b, 1)", "VSLibAddFile(c, 1)"}},
  };
  for (const NothingToStart& c : cases) {
    HandOffRun run;
    if (c.listExists) run.List(c.bytes);
    if (c.locked) run.env.files.lockedElsewhere.insert(kList);
    run.Reject(c.rejected);
    // The expected events are creation, mode, the reading, the box, CloseList only for an opened
    // list, VSLibClose, and Delete only for an opened list.
    Events expected = Concat({"VSLibCreate(0, 0, 0, 0)", "VSLibSetMode(2)"}, c.reading);
    expected.push_back(kBox);
    // Whether the list was opened is taken from the first reading event; the two failed-open cases
    // give false here.
    const bool opened = c.reading[0] == "OpenList(list.txt)";
    if (opened) expected.push_back("CloseList(list.txt)");
    expected.push_back("VSLibClose()");
    if (opened) expected.push_back("Delete(list.txt)");
    EXPECT_EQ(run.Go(), expected) << c.name;
    ASSERT_EQ(run.env.messageBox.boxes.size(), 1u) << c.name;
    EXPECT_EQ(run.env.messageBox.boxes[0].text, platform::LoadStringA(IDS_MSG_NO_SUPPORT_FILE))
        << c.name;
    EXPECT_EQ(run.env.messageBox.boxes[0].caption, expected::kTitle) << c.name;
  }
}

// A list that was read but cannot be deleted changes nothing a user or the
// caller sees: no box is added for it and the run ends as it would have.
TEST(HandOff, AListThatCannotBeDeletedEndsTheRunSilently) {
  struct Case {
    const char* name;
    std::set<std::string> rejected;
    Events afterReading;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"every file accepted", {}, {"CloseList(list.txt)", "VSLibStart(0)"}, 0},
      {"some rejected", {"b"}, {kBox, "CloseList(list.txt)", "VSLibStart(0)"}, 1},
      {"every file rejected", {"a", "b"}, {kBox, "CloseList(list.txt)"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandOffRun run;
    run.List("a\nb\n");
    run.env.files.undeletable.insert(kList);
    run.Reject(c.rejected);
    Events expected = Concat(kOpening, {"VSLibAddFile(a, 1)", "VSLibAddFile(b, 1)"});
    expected = Concat(expected, c.afterReading);
    expected = Concat(expected, {"VSLibClose()", "Delete(list.txt)"});
    EXPECT_EQ(run.Go(), expected);
    EXPECT_EQ(run.env.messageBox.boxes.size(), c.boxes);
    EXPECT_EQ(run.env.files.files.count(kList), 1u);
  }
}

TEST(HandOff, FailedCreationShowsTheCodeThenClosesAndDeletesUnread) {
  // A negative code, the largest int and the smallest int, each of which must be rendered by the
  // built-in create-library text.
  for (int code : {-5, 0x7FFFFFFF, static_cast<int>(0x80000000u)}) {
    SCOPED_TRACE(code);
    HandOffRun run;
    run.List("a.jpg\n");
    // A nonzero creation result ends the run before the mode is set, so no VSLibSetMode or
    // OpenList event follows.
    fakes::VSLib().createResult = code;
    EXPECT_EQ(run.Go(),
              (Events{"VSLibCreate(0, 0, 0, 0)", kBox, "VSLibClose()", "Delete(list.txt)"}));
    // Deleted unread, so only the file that lay at the path when the run began.
    EXPECT_EQ(run.env.files.pinned, std::vector<std::string>{"list.txt"});
    ASSERT_EQ(run.env.messageBox.boxes.size(), 1u);
    EXPECT_EQ(run.env.messageBox.boxes[0].text, expected::BuiltInCreateLibText(code));
  }
}

TEST(HandOff, RefusedModeShowsNothingAndDeletesUnread) {
  HandOffRun run;
  run.List("a.jpg\n");
  // A refused mode shows no box, and the list is deleted without ever being opened.
  fakes::VSLib().setModeResult = 3;
  EXPECT_EQ(run.Go(), (Events{"VSLibCreate(0, 0, 0, 0)", "VSLibSetMode(2)", "VSLibClose()",
                              "Delete(list.txt)"}));
  EXPECT_TRUE(run.env.messageBox.boxes.empty());
}

TEST(HandOff, RefusedCommandLineTouchesNothing) {
  // No parameters, only "fcc", an upper-case "FCC", and one parameter too many: none of these
  // records a single event, not even VSLibCreate.
  const std::vector<std::string> refused[] = {{}, {"fcc"}, {"FCC", kList}, {"fcc", kList, "x"}};
  for (const auto& params : refused) {
    HandOffRun run;
    run.List("a.jpg\n");
    EXPECT_EQ(run.Go(params), Events{}) << ::testing::PrintToString(params);
    EXPECT_TRUE(run.env.messageBox.boxes.empty());
  }
}

TEST(HandOff, ReadErrorMidListStartsNothingClosesAndKeepsTheList) {
  HandOffRun run;
  run.List("a.jpg\nb.jpg\nc.jpg\n");
  // The list gives 8 bytes and then fails; "a.jpg\n" is 6 of them, so only a.jpg is handed over,
  // and no Delete follows, so the list stays.
  run.env.files.files[kList].failAfter = 8;
  EXPECT_EQ(run.Go(), Concat(kOpening, {"VSLibAddFile(a.jpg, 1)", kBox, "CloseList(list.txt)",
                                        "VSLibClose()"}));
  ASSERT_EQ(run.env.messageBox.boxes.size(), 1u);
  EXPECT_EQ(run.env.messageBox.boxes[0].text, platform::LoadStringA(IDS_MSG_NO_SUPPORT_FILE));
}

#ifndef _WIN32
// A run that the C++ runtime gives up on (std::terminate, as when not even an
// exception can be allocated) still closes the library it created, once, and
// exits with status 0; the list it did not finish stays.
TEST(HandOffDeathTest, GivingUpClosesTheLibraryOnceAndExitsWithZero) {
  // The child process installs the fatal-error exit, makes the first addFile call std::terminate,
  // and has the library's close write to standard error; the pattern matches exactly one
  // "VSLibClose()" line, so the library is closed once and nothing else is written.
  EXPECT_EXIT(
      {
        InstallFatalErrorExit();
        HandOffRun run;
        run.List("a.jpg\nb.jpg\n");
        fakes::VSLib().addFile = [](const std::string&) -> std::int32_t { std::terminate(); };
        fakes::VSLib().onClose = [] { std::fputs("VSLibClose()\n", stderr); };
        run.Go();
      },
      ::testing::ExitedWithCode(0), "^VSLibClose\\(\\)\n$");
}
#endif

TEST(HandOff, LongLinesAreHandedOverWhole) {
  HandOffRun run;
  // Lines of 128, 256 and 1000 bytes, the last with no line ending at all.
  std::string l128(128, 'x'), l256(256, 'y'), l1000(1000, 'z');
  run.List(l128 + "\n" + l256 + "\r\n" + l1000);
  Events events = run.Go();
  // Events 3 to 5 follow the three opening events, one for each line.
  ASSERT_GE(events.size(), 6u);
  EXPECT_EQ(events[3], "VSLibAddFile(" + l128 + ", 1)");
  EXPECT_EQ(events[4], "VSLibAddFile(" + l256 + ", 1)");
  EXPECT_EQ(events[5], "VSLibAddFile(" + l1000 + ", 1)");
}

}  // namespace

namespace {

// The submission on its own, without a dialog: its one outcome value and
// whether the user was told.
TEST(SubmitPhotoList, OutcomeOfEachKindOfList) {
  using handoff::Submission;
  // A list's bytes and read failure, the Submission expected for it, and whether a box is shown.
  struct Case {
    const char* what;
    const char* bytes;  // null: no such list
    long failAfter;
    Submission expected;
    bool boxShown;
  };
  // failAfter is -1 in every case that reads its list to the end.
  const Case cases[] = {
      {"all accepted", "a.jpg\n", -1, Submission::kStartLibrary, false},
      {"some rejected", "a.jpg\nbad.jpg\n", -1, Submission::kStartLibrary, true},
      {"all rejected", "bad.jpg\n", -1, Submission::kNothingToStart, true},
      {"no line", "", -1, Submission::kNothingToStart, true},
      {"missing list", nullptr, -1, Submission::kListUnread, true},
      {"read error", "a.jpg\nb.jpg\n", 3, Submission::kListUnread, true},
  };
  for (const Case& c : cases) {
    HandOffRun run;
    if (c.bytes != nullptr) {
      run.List(c.bytes);
      // In "read error", failAfter 3 stops the read inside "a.jpg", so the result is kListUnread,
      // the same as for a missing list.
      run.env.files.files[kList].failAfter = c.failAfter;
    }
    run.Reject({"bad.jpg"});
    // SubmitPhotoList is called directly, with no dialog; its return value alone tells the
    // outcome.
    EXPECT_EQ(handoff::SubmitPhotoList(kList), c.expected) << c.what;
    EXPECT_EQ(run.env.messageBox.boxes.size(), c.boxShown ? 1u : 0u) << c.what;
  }
}

// A message box that fails as an exhausted memory would.
class ThrowingMessageBox : public platform::MessageBoxApi {
 public:
  // Throws on every box, so the first box of a run makes the exception escape.
  int MessageBoxA(const char*, const char*, unsigned) override { throw std::bad_alloc(); }
};

TEST(Run, AFailureThatEscapesTheHandOffStillClosesTheLibraryAndEndsTheRun) {
  fakes::FakeEnvironment env;
  fakes::FakeSettings settings;
  ThrowingMessageBox throwing;
  // An empty list leads to the no-support box, and that box throws std::bad_alloc through the
  // installed service.
  platform::GetServices().messageBox = &throwing;
  env.files.files["list.txt"].bytes = "";
  theApp.SetParameters({"fcc", "list.txt"});
  CTELLANDlg dlg;
  // Even with the exception, the dialog must end with code 0.
  dlg.HandleInitDialog();
  theApp.SetParameters({});
  EXPECT_TRUE(dlg.IsEnded());
  EXPECT_EQ(dlg.GetEndCode(), 0);
  // The last recorded event is the library's close: the exception does not keep it open, and no
  // Delete follows it.
  EXPECT_EQ(fakes::Events().back(), "VSLibClose()");
}

}  // namespace
