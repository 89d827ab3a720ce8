// Recording fakes of the platform layer and of the imaging library, sharing
// one event log so that tests can check the order of everything observable.
#ifndef TELLAN_TESTS_FAKES_FAKES_H
#define TELLAN_TESTS_FAKES_FAKES_H

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes/ServicesOverride.h"
#include "platform/Services.h"

namespace fakes {

std::vector<std::string>& Events();

// The imaging library, replaced at link time.
struct VSLibBehaviour {
  std::int32_t createResult = 0;
  std::int32_t setModeResult = 0;
  // Result of VSLibAddFile per path; 0 (accepted) when absent.
  std::function<std::int32_t(const std::string&)> addFile;
  // Called by VSLibClose, beside the event, where the event log cannot be
  // seen (a run that ends abnormally).
  std::function<void()> onClose;
};
VSLibBehaviour& VSLib();

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style;
};

class RecordingMessageBox : public platform::MessageBoxApi {
 public:
  int MessageBoxA(const char* text, const char* caption, unsigned style) override;
  std::vector<ShownBox> boxes;
};

// Files held in memory. A file may fail to read after a number of bytes.
struct FakeFile {
  std::string bytes;
  long failAfter = -1;    // bytes delivered before a read error; -1: never
  std::size_t chunk = 7;  // bytes per read, to cross piece boundaries
};

class FakeFiles : public platform::FileApi {
 public:
  std::unique_ptr<platform::OpenFile> OpenExclusiveForRead(const char* path) override;
  void PinFile(const char* path) override;
  bool DeleteFileA(const char* path) override;
  std::map<std::string, FakeFile> files;
  // The paths pinned, in order.
  std::vector<std::string> pinned;
  std::set<std::string> lockedElsewhere;
  // Files that DeleteFileA refuses (read-only, or in a folder the user may
  // not change); they stay where they are.
  std::set<std::string> undeletable;
  // Why an open failed, as the system would say: a missing file is not
  // found, a locked one held elsewhere (error 32, the sharing violation).
  platform::OpenFailure LastOpenFailure(long* systemError) const override;

 private:
  platform::OpenFailure m_lastFailure = platform::OpenFailure::kUnknown;
  long m_lastError = 0;
};

// The system's log, recorded; it can be made to fail or to throw.
struct LoggedEvent {
  platform::EventLogApi::Type type;
  std::uint32_t eventId;
  std::string text;
};
class RecordingEventLog : public platform::EventLogApi {
 public:
  enum class Fault { kNone, kFails, kThrows };
  bool WriteEntry(Type type, std::uint32_t eventId, const std::string& text) override;
  std::vector<LoggedEvent> entries;
  Fault fault = Fault::kNone;
};

// Installs fresh fakes of the message box, the files and the system's log
// (and resets the library's behaviour, the event log of this file and the
// run's trail); restores the real services after.
class FakeEnvironment : private ServicesOverride {
 public:
  FakeEnvironment();

  RecordingMessageBox messageBox;
  FakeFiles files;
  RecordingEventLog eventLog;
};

}  // namespace fakes

#endif
