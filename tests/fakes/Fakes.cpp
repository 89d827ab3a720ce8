/*
 * Fakes of the message box, files, system log and imaging library all append to one shared Events
 * list. The extern "C" VSLib functions log each call and return the results configured in VSLib().
 * FakeEnvironment resets that list, the library behaviour and the run trail, then installs its own
 * members.
 */
#include "fakes/Fakes.h"

#include <algorithm>
#include <new>

#include "settings/RunTrail.h"
#include "vslib/VSLib.h"

namespace fakes {

// A function-local static is built on first use, so the fakes and the extern "C" functions share
// it whatever the order of static initialisation.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

VSLibBehaviour& VSLib() {
  static VSLibBehaviour behaviour;
  return behaviour;
}

int RecordingMessageBox::MessageBoxA(const char* text, const char* caption, unsigned style) {
  boxes.push_back({text, caption, style});
  Events().push_back("MessageBox(" + std::string(caption) + ")");
  return 1;
}

namespace {

class FakeOpenFile : public platform::OpenFile {
 public:
  FakeOpenFile(std::string path, FakeFile file)
      : m_path(std::move(path)), m_file(std::move(file)) {}
  // Logging the close lets tests see when the reader let go of the file relative to other calls.
  ~FakeOpenFile() override { Events().push_back("CloseList(" + m_path + ")"); }

  std::ptrdiff_t Read(void* buffer, std::size_t size, long* error) override {
    // With bytes "abcdefghij", failAfter 4 and chunk 7, the first read returns 4 bytes and the
    // second returns -1. With failAfter -1, reads return 7 bytes at a time, then 0 at the end.
    if (m_file.failAfter >= 0 && m_pos >= static_cast<std::size_t>(m_file.failAfter)) {
      *error = 5;
      return -1;
    }
    std::size_t limit = m_file.bytes.size();
    if (m_file.failAfter >= 0) limit = std::min(limit, static_cast<std::size_t>(m_file.failAfter));
    std::size_t n = std::min({size, m_file.chunk, limit - m_pos});
    std::copy_n(m_file.bytes.data() + m_pos, n, static_cast<char*>(buffer));
    m_pos += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string m_path;
  FakeFile m_file;
  std::size_t m_pos = 0;
};

}  // namespace

std::unique_ptr<platform::OpenFile> FakeFiles::OpenExclusiveForRead(const char* path) {
  auto it = files.find(path);
  if (it == files.end() || lockedElsewhere.count(path) != 0) {
    Events().push_back("OpenListFailed(" + std::string(path) + ")");
    // A path that is both missing and locked counts as not found. A successful open leaves the
    // last failure as it was.
    const bool held = it != files.end();
    m_lastFailure = held ? platform::OpenFailure::kHeldElsewhere : platform::OpenFailure::kNotFound;
    m_lastError = held ? 32 : 2;
    return nullptr;
  }
  Events().push_back("OpenList(" + std::string(path) + ")");
  // The FakeFile is copied into the open file, so changing files afterwards does not affect a
  // reader that is already open.
  return std::make_unique<FakeOpenFile>(path, it->second);
}

void FakeFiles::PinFile(const char* path) { pinned.push_back(path); }

bool FakeFiles::DeleteFileA(const char* path) {
  // The attempt is logged even when it is refused or the path is absent.
  Events().push_back("Delete(" + std::string(path) + ")");
  if (undeletable.count(path) != 0) return false;
  return files.erase(path) != 0;
}

platform::OpenFailure FakeFiles::LastOpenFailure(long* systemError) const {
  *systemError = m_lastError;
  return m_lastFailure;
}

bool RecordingEventLog::WriteEntry(Type type, std::uint32_t eventId, const std::string& text) {
  // Both faults leave entries unchanged.
  if (fault == Fault::kThrows) throw std::bad_alloc();
  if (fault == Fault::kFails) return false;
  entries.push_back({type, eventId, text});
  return true;
}

FakeEnvironment::FakeEnvironment() {
  Events().clear();
  VSLib() = VSLibBehaviour();
  trail::CurrentRun().Clear();
  platform::GetServices().messageBox = &messageBox;
  platform::GetServices().files = &files;
  platform::GetServices().eventLog = &eventLog;
}

}  // namespace fakes

extern "C" {

int32_t VSLIB_CALL VSLibCreate(int32_t a, int32_t b, int32_t c, int32_t d) {
  fakes::Events().push_back("VSLibCreate(" + std::to_string(a) + ", " + std::to_string(b) + ", " +
                            std::to_string(c) + ", " + std::to_string(d) + ")");
  return fakes::VSLib().createResult;
}

int32_t VSLIB_CALL VSLibSetMode(int32_t mode) {
  fakes::Events().push_back("VSLibSetMode(" + std::to_string(mode) + ")");
  return fakes::VSLib().setModeResult;
}

int32_t VSLIB_CALL VSLibAddFile(const char* path, int32_t flag) {
  fakes::Events().push_back("VSLibAddFile(" + std::string(path) + ", " + std::to_string(flag) +
                            ")");
  // With no addFile set, every path is accepted.
  return fakes::VSLib().addFile ? fakes::VSLib().addFile(path) : 0;
}

int32_t VSLIB_CALL VSLibStart(int32_t arg) {
  fakes::Events().push_back("VSLibStart(" + std::to_string(arg) + ")");
  return 0;
}

int32_t VSLIB_CALL VSLibClose(void) {
  fakes::Events().push_back("VSLibClose()");
  // onClose runs after the event has been recorded.
  if (fakes::VSLib().onClose) fakes::VSLib().onClose();
  return 0;
}
}
