// The photo list's file calls on the real file system.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/SystemServices.h"

namespace {

// Each test process gets its own folder, named after its process id. RemoveDirectoryA removes only
// an empty folder, so every test that writes a file deletes it before the folder goes.
class TempFolder {
 public:
  TempFolder() {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    m_dir = std::string(temp) + "tellan-files-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(m_dir.c_str(), nullptr);
  }
  ~TempFolder() { ::RemoveDirectoryA(m_dir.c_str()); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // CREATE_ALWAYS replaces any file already under the name, so each loop pass below starts from
  // fresh contents. The full path is returned so tests can open and delete it.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string path = m_dir + "\\" + name;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return path;
  }
  const std::string& Dir() const { return m_dir; }

 private:
  std::string m_dir;
};

// Reads in 5-byte pieces, so a list takes several Read calls: the 14-byte list below comes back as
// 5, 5, 4 and then 0. Only 0 ends the loop cleanly; a negative count fails the test.
std::string ReadAll(platform::OpenFile& file) {
  std::string out;
  char buffer[5];
  long error = 0;
  for (;;) {
    std::ptrdiff_t n = file.Read(buffer, sizeof buffer, &error);
    if (n <= 0) {
      EXPECT_EQ(n, 0);
      return out;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

TEST(Win32Files, ReadsTheWholeFileAndHoldsItWithoutSharing) {
  TempFolder folder;
  std::string path = folder.Write("list.txt", "a.jpg\r\nb.jpg\r\n");
  platform::SystemFiles files;
  {
    // The inner scope closes this handle before the deletes after it. While it is open, a second
    // exclusive open and a delete both fail.
    std::unique_ptr<platform::OpenFile> file = files.OpenExclusiveForRead(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(files.OpenExclusiveForRead(path.c_str()), nullptr);
    EXPECT_FALSE(files.DeleteFileA(path.c_str()));
    EXPECT_EQ(ReadAll(*file), "a.jpg\r\nb.jpg\r\n");
  }
  EXPECT_TRUE(files.DeleteFileA(path.c_str()));
  // A second delete of the same path finds nothing and reports failure, and opening the missing
  // file gives null.
  EXPECT_FALSE(files.DeleteFileA(path.c_str()));
  EXPECT_EQ(files.OpenExclusiveForRead(path.c_str()), nullptr);
}

// The list deleted is the one read, or, unread, the one there when the run
// began: a file renamed onto the name meanwhile stays.
TEST(Win32Files, OnlyTheFileReadOrPinnedIsDeleted) {
  TempFolder folder;
  platform::SystemFiles files;
  // Two ways of fixing which file may be deleted: reading it through the exclusive open, or only
  // pinning its name.
  for (bool read : {true, false}) {
    SCOPED_TRACE(read ? "read" : "pinned");
    const std::string path = folder.Write("list.txt", "a.jpg\r\n");
    if (read) {
      std::unique_ptr<platform::OpenFile> file = files.OpenExclusiveForRead(path.c_str());
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(ReadAll(*file), "a.jpg\r\n");
    } else {
      files.PinFile(path.c_str());
    }
    const std::string other = folder.Write("other.txt", "never read\r\n");
    // After the rename, the name leads to a different file than the one read or pinned. The delete
    // must refuse, and the file stays.
    ASSERT_TRUE(::MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(files.DeleteFileA(path.c_str()));
    EXPECT_NE(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    // Nothing swapped: deleted as before.
    if (read) {
      // Reading or pinning again makes the file now under the name the one that may be deleted.
      ASSERT_NE(files.OpenExclusiveForRead(path.c_str()), nullptr);
    } else {
      files.PinFile(path.c_str());
    }
    EXPECT_TRUE(files.DeleteFileA(path.c_str()));
    EXPECT_EQ(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  // Nothing there when the run began: a file put there later stays.
  const std::string later = folder.Dir() + "\\later.txt";
  files.PinFile(later.c_str());
  folder.Write("later.txt", "x");
  EXPECT_FALSE(files.DeleteFileA(later.c_str()));
  // This is the plain Win32 delete, so the folder is empty again for TempFolder's removal.
  EXPECT_TRUE(::DeleteFileA(later.c_str()));
}

// Paths that name no file on a disk are refused before they are opened: a
// pipe server would otherwise learn, or act as, the caller's identity.
TEST(Win32Files, DevicesAndPipesAreNoList) {
  platform::SystemFiles files;
  for (const char* path : {"\\\\.\\pipe\\tellan-test", "\\\\.\\NUL", "NUL", "CON",
                           "\\\\?\\GLOBALROOT\\Device\\Null", "\\\\server\\pipe\\name"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(files.OpenExclusiveForRead(path), nullptr);
  }
}

TEST(Win32Files, AFileHeldOpenElsewhereOrAFolderIsNoList) {
  TempFolder folder;
  std::string path = folder.Write("held.txt", "x\n");
  // The holder keeps read access with only read sharing, which an open that shares nothing cannot
  // join.
  HANDLE holder = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  platform::SystemFiles files;
  EXPECT_EQ(files.OpenExclusiveForRead(path.c_str()), nullptr);
  ::CloseHandle(holder);
  EXPECT_EQ(files.OpenExclusiveForRead(folder.Dir().c_str()), nullptr);
  EXPECT_EQ(files.OpenExclusiveForRead(""), nullptr);
  EXPECT_TRUE(files.DeleteFileA(path.c_str()));
}

TEST(Win32Files, PathsThatDoNotFitTheirBufferAreRefused) {
  TempFolder folder;
  std::string path = folder.Write("l.txt", "x\n");
  platform::SystemFiles files;
  // The same file named with "." segments: 259 bytes fit, 260 do not.
  std::string padded = folder.Dir();
  while (padded.size() + 2 + 6 <= 259) padded += "\\.";
  // If the padded length ends at 252, fits adds one extra backslash and tooLong adds two; at 253
  // they add none and one. Repeated separators and "." segments still name the same l.txt.
  std::string fits = padded + std::string(259 - padded.size() - 6, '\\') + "\\l.txt";
  ASSERT_EQ(fits.size(), 259u);
  EXPECT_NE(files.OpenExclusiveForRead(fits.c_str()), nullptr);
  std::string tooLong = padded + std::string(260 - padded.size() - 6, '\\') + "\\l.txt";
  ASSERT_EQ(tooLong.size(), 260u);
  EXPECT_EQ(files.OpenExclusiveForRead(tooLong.c_str()), nullptr);

  // A relative path counts by its absolute form, which fits here.
  char cwd[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  ::SetCurrentDirectoryA(folder.Dir().c_str());
  // The relative name is resolved against the folder just made current. The previous directory is
  // restored before the delete.
  EXPECT_NE(files.OpenExclusiveForRead("l.txt"), nullptr);
  ::SetCurrentDirectoryA(cwd);
  EXPECT_TRUE(files.DeleteFileA(path.c_str()));
}

}  // namespace
