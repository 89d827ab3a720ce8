// The runs that every build's end-to-end suite checks the same way, written
// once: what the caller starts, what the list holds, and what the user and
// the caller must see. Each suite supplies a runner for its own OS (a
// terminal or a desktop on Linux, real windows under Wine) and calls
// CheckScenario for every row.
#ifndef TELLAN_TESTS_COMMON_SCENARIOS_H
#define TELLAN_TESTS_COMMON_SCENARIOS_H

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/BmpImage.h"
#include "common/ExpectedRun.h"
#include "common/RefusedCommandLines.h"

namespace scenarios {

using Lines = std::vector<std::string>;

// One line of a photo list; each suite makes the file it names.
enum class Photo { kAccepted0, kAccepted1, kMissing, kNotAnImage };

// A file of the kind a list line names, made in a suite's folder (any with
// Path(name) and WriteFile(name, bytes) returning the path), or the path of
// none for a missing photo.
template <typename Folder>
std::string PhotoIn(const Folder& folder, Photo photo) {
  switch (photo) {
    case Photo::kAccepted0:
      return WriteAcceptedPhoto(folder, 0);
    case Photo::kAccepted1:
      return WriteAcceptedPhoto(folder, 1);
    case Photo::kMissing:
      return folder.Path("moved away.jpg");
    case Photo::kNotAnImage:
      return folder.WriteFile("notes.jpg", "not an image at all");
  }
  return std::string();
}

// What a user saw of one box.
struct Box {
  std::string title;
  std::string text;
  std::string traceWhenShown;  // the library's trace while the box waited
};

// What a caller sees of one run.
struct Observed {
  bool exited = false;  // by itself, within the suite's time limit
  long exitStatus = -1;
  std::vector<Box> boxes;
};

// The path of the photo list in a row's arguments.
inline const std::string kListArgument = "<list>";

// One row: a name, then, each set by name, only what differs from an
// ordinary run: the command line "fcc <list>", a list that exists and holds
// one line per photo (none unless set) with LF line ends, the library left to
// its defaults; and what must be seen: the command line accepted, no box, the
// library not started, the list deleted.
struct Scenario {
  explicit Scenario(const char* rowName) : name(rowName) {}

  Scenario& Args(Lines value) {
    args = std::move(value);
    return *this;
  }
  Scenario& NoListFile() {
    listExists = false;
    return *this;
  }
  Scenario& Photos(std::vector<Photo> value) {
    photos = std::move(value);
    return *this;
  }
  Scenario& LineEnd(const char* value) {
    lineEnd = value;
    return *this;
  }
  Scenario& Env(const std::string& variable, const std::string& value) {
    env[variable] = value;
    return *this;
  }
  // Expectations.
  Scenario& CommandLineRefused() {
    commandLineAccepted = false;
    return *this;
  }
  Scenario& ShowsBox(std::string text) {
    boxText = std::move(text);
    return *this;
  }
  Scenario& StartsTheLibrary() {
    started = true;
    return *this;
  }
  Scenario& KeepsTheList() {
    listDeleted = false;
    return *this;
  }

  std::string name;
  Lines args = {"fcc", kListArgument};  // kListArgument stands for the list's path
  bool listExists = true;
  std::vector<Photo> photos;  // the list's lines
  const char* lineEnd = "\n";
  std::map<std::string, std::string> env;  // the stand-in library's settings
  bool commandLineAccepted = true;
  std::optional<std::string> boxText;  // none: no box
  bool started = false;                // VSLibStart(0) was called
  bool listDeleted = true;
};

// The runs of the hand-off that look the same on every OS.
inline std::vector<Scenario> HandOffScenarios() {
  using P = Photo;
  std::vector<Scenario> rows;
  rows.push_back(Scenario("some files rejected")
                     .Photos({P::kAccepted0, P::kMissing, P::kAccepted1})
                     .LineEnd("\r\n")
                     .ShowsBox(expected::kIncNoSupportFile)
                     .StartsTheLibrary());
  rows.push_back(
      Scenario("every file accepted").Photos({P::kAccepted0, P::kAccepted1}).StartsTheLibrary());
  rows.push_back(Scenario("empty list").ShowsBox(expected::kNoSupportFile));
  rows.push_back(Scenario("missing list").NoListFile().ShowsBox(expected::kNoSupportFile));
  rows.push_back(Scenario("every file rejected")
                     .Photos({P::kMissing, P::kNotAnImage})
                     .ShowsBox(expected::kNoSupportFile));
  rows.push_back(Scenario("failed creation")
                     .Photos({P::kAccepted0})
                     .Env("VSLIB_CREATE_RESULT", "-5")
                     .ShowsBox(expected::BuiltInCreateLibText(-5)));
  rows.push_back(Scenario("refused mode").Photos({P::kAccepted0}).Env("VSLIB_SETMODE_RESULT", "1"));
  rows.push_back(
      Scenario("-fcc").Args({"-fcc", kListArgument}).Photos({P::kAccepted0}).StartsTheLibrary());
  for (const Lines& refused : RefusedCommandLines(kListArgument)) {
    rows.push_back(Scenario("refused command line")
                       .Args(refused)
                       .Photos({P::kAccepted0})
                       .CommandLineRefused()
                       .KeepsTheList());
  }
  return rows;
}

// The stand-in library's verdict on each kind of line.
inline int CodeOf(Photo photo) {
  switch (photo) {
    case Photo::kMissing:
      return expected::kMissingFileCode;
    case Photo::kNotAnImage:
      return expected::kNotAnImageCode;
    default:
      return 0;
  }
}

// Runs one row through a suite and checks everything a user and a caller can
// see. Suite provides:
//   std::string PhotoPath(Photo)          PhotoIn the suite's folder
//   std::string ListPath()                where the list goes
//   void WriteList(const std::string&)    writes the list's bytes there
//   void RemoveList(), void RemoveTrace()
//   Lines TraceLines()                    the library's trace, line by line
//   bool Exists(const std::string& path)
//   Observed Run(const Lines& args, const std::map<std::string, std::string>& env)
template <typename Suite>
void CheckScenario(Suite& suite, const Scenario& row) {
  SCOPED_TRACE(row.name + " " + ::testing::PrintToString(row.args));
  const std::string list = suite.ListPath();
  suite.RemoveTrace();
  suite.RemoveList();
  Lines reading;
  if (row.listExists) {
    std::string bytes;
    for (Photo photo : row.photos) {
      bytes += suite.PhotoPath(photo) + row.lineEnd;
      reading.push_back(expected::Added(suite.PhotoPath(photo), CodeOf(photo)));
    }
    suite.WriteList(bytes);
  }
  Lines args;
  for (const std::string& arg : row.args) args.push_back(arg == kListArgument ? list : arg);

  const Observed run = suite.Run(args, row.env);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, 0);

  Lines trace;
  if (row.commandLineAccepted) {
    auto created = row.env.find("VSLIB_CREATE_RESULT");
    auto mode = row.env.find("VSLIB_SETMODE_RESULT");
    if (created != row.env.end()) {
      trace = {"VSLibCreate(0, 0, 0, 0) = " + created->second};
    } else if (mode != row.env.end()) {
      trace = {expected::kCreated, "VSLibSetMode(2) = " + mode->second};
    } else {
      trace = {expected::kCreated, expected::kModeSet};
      trace.insert(trace.end(), reading.begin(), reading.end());
    }
  }
  // Whatever the box says, the library has not been started while it waits.
  Lines whileShown = trace;
  if (row.started) trace.push_back("VSLibStart(0)");
  if (row.commandLineAccepted) trace.push_back("VSLibClose()");
  EXPECT_EQ(suite.TraceLines(), trace);

  if (!row.boxText) {
    EXPECT_TRUE(run.boxes.empty());
  } else if (run.boxes.size() != 1u) {
    ADD_FAILURE() << "expected one box, saw " << run.boxes.size();
  } else {
    EXPECT_EQ(run.boxes[0].title, expected::kTitle);
    EXPECT_EQ(run.boxes[0].text, *row.boxText);
    std::string shownTrace;
    for (const std::string& line : whileShown) shownTrace += line + "\n";
    EXPECT_EQ(run.boxes[0].traceWhenShown, shownTrace);
  }
  EXPECT_EQ(suite.Exists(list), row.listExists && !row.listDeleted);
}

}  // namespace scenarios

#endif
