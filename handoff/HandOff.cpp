#include "handoff/HandOff.h"

#include <cstdint>

#include "framework/StdioFile.h"
#include "messages/MsgBox.h"
#include "platform/Services.h"
#include "settings/RunTrail.h"
#include "vslib/VSLib.h"

namespace handoff {
namespace {

constexpr UINT kErrorStyle = MB_ICONERROR | MB_OK;
constexpr UINT kListOpenFlags = CStdioFile::modeRead | CStdioFile::shareExclusive;

// Whether VSLibCreate was called and VSLibClose not yet: the one fact a run
// that ends abnormally still needs. A plain flag, since it is read where
// nothing may allocate or throw.
volatile bool g_libraryOpen = false;

// Closes the library if the run leaves the hand-off by an exception, so that
// every run that created it also closes it.
class LibraryCloser {
 public:
  LibraryCloser() = default;
  LibraryCloser(const LibraryCloser&) = delete;
  LibraryCloser& operator=(const LibraryCloser&) = delete;
  ~LibraryCloser() { CloseLibraryIfOpen(); }
  std::int32_t Create() {
    // Marked before the call: a library that was asked to start a session is
    // closed, whatever became of the call.
    g_libraryOpen = true;
    return VSLibCreate(0, 0, 0, 0);
  }
  void Close() { CloseLibraryIfOpen(); }
};

}  // namespace

void CloseLibraryIfOpen() noexcept {
  if (!g_libraryOpen) return;
  g_libraryOpen = false;
  VSLibClose();
}

void HandOff(const CString& strPhotoListPath) {
  // The list deleted at the end is the file at the path now, or the one read
  // later: a box can wait for hours, and a file put in its place meanwhile
  // was never handed over.
  platform::GetServices().files->PinFile(strPhotoListPath.c_str());
  Submission submission = Submission::kNothingToStart;
  {
    LibraryCloser library;
    std::int32_t created = library.Create();
    if (created != 0) {
      trail::NoteLibraryRefused("VSLibCreate(0, 0, 0, 0)", created);
      CMsgBox box;
      box.ShowWithCode("ErrVSTCreateLib", created, kErrorStyle);
    } else if (std::int32_t mode = VSLibSetMode(2); mode == 0) {
      submission = SubmitPhotoList(strPhotoListPath);
      if (submission == Submission::kStartLibrary) trail::NoteLibraryStarted(VSLibStart(0));
    } else {
      trail::NoteLibraryRefused("VSLibSetMode(2)", mode);
    }
    library.Close();
  }
  // A list that could not be opened, or not read to its end, was not
  // consumed: the caller may hand it over again. (One that does not exist
  // has nothing to delete.)
  const bool kept = submission == Submission::kListUnread;
  const bool deleted =
      !kept && platform::GetServices().files->DeleteFileA(strPhotoListPath.c_str());
  trail::NoteListFate(strPhotoListPath.c_str(), kept, deleted);
  trail::WriteRun();
}

Submission SubmitPhotoList(const CString& strPhotoListPath) {
  CMsgBox box;
  const char* key = "ErrVSTNoSupportFile";
  Submission verdict = Submission::kNothingToStart;

  CStdioFile list;
  if (!list.Open(strPhotoListPath.c_str(), kListOpenFlags)) {
    verdict = Submission::kListUnread;
    long systemError = 0;
    const platform::OpenFailure failure =
        platform::GetServices().files->LastOpenFailure(&systemError);
    trail::NoteListNotOpened(strPhotoListPath.c_str(), failure, systemError);
  } else {
    // Wide enough for any list a file system can hold.
    std::uint64_t lines = 0;
    std::uint64_t rejected = 0;
    try {
      CString line;
      while (list.ReadString(line)) {
        if (VSLibAddFile(line.c_str(), 1) != 0) ++rejected;
        ++lines;
      }
    } catch (const CFileException& error) {
      // What the rest of the list names is unknown, so nothing is started.
      verdict = Submission::kListUnread;
      trail::NoteListReadError(strPhotoListPath.c_str(), error.m_lOsError, lines);
      lines = 0;
    }
    if (verdict != Submission::kListUnread) {
      trail::NoteListHandedOver(strPhotoListPath.c_str(), lines, rejected);
    }
    if (lines != 0) {
      if (rejected == 0) {
        list.Close();
        return Submission::kStartLibrary;
      }
      if (rejected != lines) {
        key = "ErrVSTIncNoSupportFile";
        verdict = Submission::kStartLibrary;
      }
    }
  }

  box.Show(key, kErrorStyle);
  list.Close();
  return verdict;
}

}  // namespace handoff
