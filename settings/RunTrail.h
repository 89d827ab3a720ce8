// The diagnostic trail of a run: what went wrong, noted where it happens,
// and written as one entry of the system's log (platform's EventLogApi) when
// the run ends, as the settings' LogLevel asks. It changes nothing of the
// run: every function here is noexcept, and a note or an entry that cannot
// be made is dropped.
#ifndef TELLAN_SETTINGS_RUNTRAIL_H
#define TELLAN_SETTINGS_RUNTRAIL_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

namespace trail {

// The identifiers of the entries: the message table's (res/EventMessages.mc).
enum EventId : std::uint32_t {
  kEventRunCompleted = 1000,  // information: a run without a failure (LogLevel 2)
  kEventCrash = 1001,
  kEventListFailure = 1002,
  kEventLibraryFailure = 1003,
  kEventSettingsFailure = 1004,
  kEventMessageFileFailure = 1005,
};

// What a failure affected. An entry is named after the first of its
// failures in this order; its text lists every one.
enum class Part { kCrash, kList, kLibrary, kSettings, kMessageFile };

// LogLevel's values; what is above kEveryRun logs every run too.
constexpr std::uint32_t kLogNothing = 0;
constexpr std::uint32_t kLogFailures = 1;
constexpr std::uint32_t kLogEveryRun = 2;

struct Entry {
  platform::EventLogApi::Type type = platform::EventLogApi::Type::kInformation;
  std::uint32_t eventId = kEventRunCompleted;
  std::string text;
};

// The notes of one run, in the order they were made; a line noted twice (two
// boxes that read the same missing setting) is kept once.
class RunRecord {
 public:
  void NoteFailure(Part part, std::string line) noexcept;
  // What the run did, for the entry of a run (with or without failures).
  void NoteOutcome(std::string line) noexcept;
  // The entry the log level asks for; false when it asks for none.
  bool Compose(std::uint32_t logLevel, Entry* entry) const;
  void Clear() noexcept;

 private:
  std::vector<std::pair<Part, std::string>> m_failures;
  std::vector<std::string> m_outcome;
};

// The record of this process's run.
RunRecord& CurrentRun() noexcept;

// A text from outside (a path) for a line: in double quotes, with '"', '\'
// before a quote, and every control byte written as \xHH, so that no name
// can end a line of the log or forge another.
std::string Quoted(const char* text);

// The notes the program's parts make.
void NoteListNotOpened(const char* path, platform::OpenFailure failure, long systemError) noexcept;
void NoteListReadError(const char* path, long systemError, std::uint64_t linesRead) noexcept;
// A list read to its end: how many of its files the library took.
void NoteListHandedOver(const char* path, std::uint64_t lines, std::uint64_t rejected) noexcept;
void NoteListFate(const char* path, bool kept, bool deleted) noexcept;
// A call of the library that failed (result nonzero).
void NoteLibraryRefused(const char* call, std::int32_t result) noexcept;
void NoteLibraryStarted(std::int32_t result) noexcept;
// A value of the settings store that could not be read: its name (empty
// for the key itself), the key under HKEY_LOCAL_MACHINE and the view's text.
void NoteSettingMissing(const char* valueName, const std::string& key, const std::string& view,
                        bool tooLong) noexcept;
void NoteMessageFileUnread(const char* path, const platform::XmlLoadError& error) noexcept;
// A fault that ended the run: the exception's code, the module it happened
// in (its file name) and the offset in it.
void NoteCrash(std::uint32_t code, const char* module, std::uintptr_t offset) noexcept;

// Writes the current run's entry, as logLevel asks, through the services'
// event log, and clears the record. Whatever fails is ignored.
void WriteRun(std::uint32_t logLevel) noexcept;
// The same, as the settings' LogLevel asks (CRegSettings::ReadLogLevel);
// where it cannot be read, as the default asks.
void WriteRun() noexcept;

}  // namespace trail

#endif
