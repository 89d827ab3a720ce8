/*
 * Collects what went wrong in one run and writes it as a single event-log entry when the run ends.
 * Each Note function builds a line from its caller's data, quoting outside text with Quoted. It
 * adds the line to the process-wide record from CurrentRun(), either as a failure tagged with a
 * Part or as an outcome. WriteRun asks Compose for the entry, which takes its headline and event
 * id from the lowest Part noted, then lists every failure line and then every outcome line.
 * WriteRun sends the entry through the services' event log and empties the record. All of this
 * runs inside Safely, so an exception while building a line drops only that line.
 */
#include "settings/RunTrail.h"

#include <algorithm>
#include <cstdio>

#include "platform/CheckerSystem.h"
#include "settings/RegSettings.h"

namespace trail {
namespace {

using Type = platform::EventLogApi::Type;

// One row per Part, giving the entry's type, its event id and the headline that starts its text.
// Compose dereferences the row it finds, so every Part that can be noted needs a row here.
struct PartRow {
  Part part;
  Type type;
  std::uint32_t eventId;
  const char* headline;
};

// The failures of the list and the library are of the hand-off itself; a
// setting or a message file that is missing leaves the boxes their built-in
// texts.
constexpr PartRow kParts[] = {
    {Part::kCrash, Type::kError, kEventCrash, "TELLAN ended by a crash."},
    {Part::kList, Type::kError, kEventListFailure, "TELLAN could not read the photo list."},
    {Part::kLibrary, Type::kError, kEventLibraryFailure,
     "The imaging library did not take the whole photo list."},
    {Part::kSettings, Type::kWarning, kEventSettingsFailure,
     "TELLAN is missing settings of the settings store."},
    {Part::kMessageFile, Type::kWarning, kEventMessageFileFailure,
     "TELLAN could not read a message file."},
};

// Gives the phrase that follows the quoted path in a list line. kUnknown, and any value not
// listed, falls through to the generic "could not be opened".
const char* OpenFailureText(platform::OpenFailure failure) {
  switch (failure) {
    case platform::OpenFailure::kNotFound:
      return "not found";
    case platform::OpenFailure::kHeldElsewhere:
      return "held by another program";
    case platform::OpenFailure::kAccessDenied:
      return "access denied";
    case platform::OpenFailure::kPathTooLong:
      return "path too long (260 characters or more)";
    case platform::OpenFailure::kNotRepresentable:
      return "a name not representable in the system code page";
    case platform::OpenFailure::kUnreachable:
      return "on a share or server that cannot be reached";
    case platform::OpenFailure::kNotAFile:
      return "not a file";
    case platform::OpenFailure::kUnknown:
      break;
  }
  return "could not be opened";
}

std::string LoadErrorText(const platform::XmlLoadError& error) {
  using Reason = platform::XmlLoadError::Reason;
  switch (error.reason) {
    case Reason::kMissing:
      return "not found";
    case Reason::kNotAFile:
      return "not a file";
    case Reason::kTooLarge:
      return "larger than a message file may be";
    case Reason::kDocumentType:
      return "it has a document type declaration";
    case Reason::kTooManyAttributes:
      return "a start tag has too many attributes";
    case Reason::kEncoding:
      return "an encoding the parser does not take, or bytes not in it";
    case Reason::kNotWellFormed:
      if (error.line > 0) {
        return "not well-formed XML (line " + std::to_string(error.line) + ", column " +
               std::to_string(error.column) + ")";
      }
      return "not well-formed XML";
    case Reason::kNone:
    case Reason::kUnknown:
      break;
  }
  return "the parser could not load it";
}

// Runs a note; the trail may lose a note, the run nothing.
template <typename Make>
void Safely(Make make) noexcept {
  // catch (...) swallows every exception, including a failed allocation while a string is built,
  // and this is what lets every caller here be noexcept.
  try {
    make();
  } catch (...) {
  }
}

}  // namespace

void RunRecord::NoteFailure(Part part, std::string line) noexcept {
  Safely([&] {
    // Duplicates are found by text alone, so a line already noted under another Part is dropped as
    // well. The scan is linear in the number of failures.
    auto same = [&](const std::pair<Part, std::string>& f) { return f.second == line; };
    if (std::none_of(m_failures.begin(), m_failures.end(), same)) {
      // The first copy of a line keeps its Part and its place in the order.
      m_failures.emplace_back(part, std::move(line));
    }
  });
}

void RunRecord::NoteOutcome(std::string line) noexcept {
  // Outcome lines are kept in order and are never de-duplicated.
  Safely([&] { m_outcome.push_back(std::move(line)); });
}

// Level 0 never gives an entry. With no failures, level 1 gives none and level 2 or above gives
// the information entry. Example: kSettings is noted, then kList; the entry is an error with
// kEventListFailure and the list headline, followed by both lines in the order they were noted.
bool RunRecord::Compose(std::uint32_t logLevel, Entry* entry) const {
  if (logLevel == kLogNothing) return false;
  if (m_failures.empty()) {
    if (logLevel < kLogEveryRun) return false;
    entry->type = Type::kInformation;
    entry->eventId = kEventRunCompleted;
    entry->text = "TELLAN ran without a failure.";
  } else {
    // The lowest Part by enum order wins, not the first one noted, because kCrash comes first in
    // the enum.
    const Part first =
        std::min_element(m_failures.begin(), m_failures.end(), [](const auto& a, const auto& b) {
          return a.first < b.first;
        })->first;
    const PartRow& row = *std::find_if(std::begin(kParts), std::end(kParts),
                                       [first](const PartRow& r) { return r.part == first; });
    entry->type = row.type;
    entry->eventId = row.eventId;
    entry->text = row.headline;
    for (const auto& failure : m_failures) entry->text += "\n" + failure.second;
  }
  // Outcome lines come last in both branches, so a failed run still shows what did go through.
  for (const std::string& line : m_outcome) entry->text += "\n" + line;
  return true;
}

// WriteRun calls this after every write attempt, so notes from one run never reach the next run's
// entry.
void RunRecord::Clear() noexcept {
  m_failures.clear();
  m_outcome.clear();
}

// A function-local static, built on first use. Every Note function and WriteRun share this one
// record.
RunRecord& CurrentRun() noexcept {
  static RunRecord record;
  return record;
}

// Example: the bytes a"b followed by a newline become "a\"b\x0A". DEL is escaped as \x7F, and
// bytes 0x80 and above are copied unchanged. The escape takes 4 characters plus a NUL, which fits
// in the 8-byte buffer.
std::string Quoted(const char* text) {
  std::string quoted = "\"";
  // A null text is written as an empty pair of quotes.
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      (void)std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
      quoted += escaped;
    } else {
      if (c == '"') quoted += '\\';
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// The system error is added only when it is nonzero. Example: kNotFound with 2 gives ": not found
// (system error 2); nothing was handed to the library."
void NoteListNotOpened(const char* path, platform::OpenFailure failure, long systemError) noexcept {
  Safely([&] {
    std::string line = "Photo list " + Quoted(path) + ": " + OpenFailureText(failure);
    if (systemError != 0) line += " (system error " + std::to_string(systemError) + ")";
    CurrentRun().NoteFailure(Part::kList, line + "; nothing was handed to the library.");
  });
}

// Unlike NoteListNotOpened, the system error is written even when it is 0.
void NoteListReadError(const char* path, long systemError, std::uint64_t linesRead) noexcept {
  Safely([&] {
    CurrentRun().NoteFailure(
        Part::kList, "Photo list " + Quoted(path) + ": read error (system error " +
                         std::to_string(systemError) + ") after " + std::to_string(linesRead) +
                         " line(s); the library was not started.");
  });
}

// There are three cases. No lines is a library failure. Any rejection is a library failure that
// ends in "the library was not started" only when every line was refused, so 1 of 3 ends with ".".
// No rejection is an outcome.
void NoteListHandedOver(const char* path, std::uint64_t lines, std::uint64_t rejected) noexcept {
  Safely([&] {
    const std::string list = "Photo list " + Quoted(path) + ": ";
    if (lines == 0) {
      CurrentRun().NoteFailure(Part::kLibrary,
                               list + "no file named; the library was not started.");
    } else if (rejected != 0) {
      CurrentRun().NoteFailure(Part::kLibrary,
                               list + std::to_string(rejected) + " of " + std::to_string(lines) +
                                   " file(s) rejected by the library (VSLibAddFile)" +
                                   (rejected == lines ? "; the library was not started." : "."));
    } else {
      CurrentRun().NoteOutcome(list + std::to_string(lines) +
                               " file(s) handed to the library, none rejected.");
    }
  });
}

// kept is checked before deleted. Only when both are false is the line a list failure rather than
// an outcome.
void NoteListFate(const char* path, bool kept, bool deleted) noexcept {
  Safely([&] {
    const std::string list = "Photo list " + Quoted(path);
    if (kept) {
      CurrentRun().NoteOutcome(list + " kept for the caller.");
    } else if (deleted) {
      CurrentRun().NoteOutcome(list + " deleted.");
    } else {
      CurrentRun().NoteFailure(Part::kList, list + " could not be deleted.");
    }
  });
}

void NoteLibraryRefused(const char* call, std::int32_t result) noexcept {
  Safely([&] {
    CurrentRun().NoteFailure(Part::kLibrary, std::string("Imaging library: ") + call +
                                                 " returned " + std::to_string(result) +
                                                 "; the library was not started.");
  });
}

// A result of 0 is an outcome line; any other result is a library failure with the code.
void NoteLibraryStarted(std::int32_t result) noexcept {
  Safely([&] {
    if (result == 0) {
      CurrentRun().NoteOutcome("Imaging library started (VSLibStart).");
    } else {
      CurrentRun().NoteFailure(Part::kLibrary, "Imaging library: VSLibStart(0) returned " +
                                                   std::to_string(result) + ".");
    }
  });
}

// key and view are joined with no separator after "HKEY_LOCAL_MACHINE\", so view must carry its
// own spacing. tooLong only chooses the wording for a value, not for the key.
void NoteSettingMissing(const char* valueName, const std::string& key, const std::string& view,
                        bool tooLong) noexcept {
  Safely([&] {
    const std::string where = "HKEY_LOCAL_MACHINE\\" + key + view;
    std::string line;
    // A null or empty value name means the key itself could not be opened.
    if (valueName == nullptr || *valueName == '\0') {
      line = "Settings: the key " + where + " could not be opened.";
    } else {
      line = "Settings: the value " + Quoted(valueName) + " of " + where +
             (tooLong ? " is too long." : " is missing.");
    }
    CurrentRun().NoteFailure(Part::kSettings, line);
  });
}

void NoteMessageFileUnread(const char* path, const platform::XmlLoadError& error) noexcept {
  Safely([&] {
    // The path as the reader opens it on this OS.
    const std::string local = platform::checker::LocalPath(path);
    CurrentRun().NoteFailure(Part::kMessageFile, "Message file " + Quoted(local.c_str()) +
                                                     " not read: " + LoadErrorText(error) + ".");
  });
}

// The code is padded to eight hex digits, while the offset is not padded: code 5 with offset 4096
// gives "exception 0x00000005 ... at offset 0x1000". The one buffer is reused for both numbers.
void NoteCrash(std::uint32_t code, const char* module, std::uintptr_t offset) noexcept {
  Safely([&] {
    char numbers[64];
    (void)std::snprintf(numbers, sizeof numbers, "0x%08X", static_cast<unsigned>(code));
    std::string line = std::string("Crash: exception ") + numbers + " in " + Quoted(module);
    (void)std::snprintf(numbers, sizeof numbers, "0x%llX", static_cast<unsigned long long>(offset));
    CurrentRun().NoteFailure(
        Part::kCrash, line + " at offset " + numbers + "; the library was closed, the list kept.");
  });
}

void WriteRun(std::uint32_t logLevel) noexcept {
  Safely([&] {
    Entry entry;
    if (CurrentRun().Compose(logLevel, &entry)) {
      (void)platform::GetServices().eventLog->WriteEntry(entry.type, entry.eventId, entry.text);
    }
  });
  // Clear runs outside Safely, so the record is emptied even when Compose or the write throws. The
  // write's own result is ignored.
  CurrentRun().Clear();
}

void WriteRun() noexcept {
  std::uint32_t level = kLogFailures;
  // level starts at kLogFailures, so if reading the setting throws, the run still logs its
  // failures.
  Safely([&] { level = CRegSettings().ReadLogLevel(); });
  WriteRun(level);
}

}  // namespace trail
