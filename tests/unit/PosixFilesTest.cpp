// Deleting the photo list on Linux: what Windows' DeleteFileA would delete,
// and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/SystemServices.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

class DeleteFileTest : public ::testing::Test {
 protected:
  DeleteFileTest() {
    m_dir = ::testing::TempDir() + "tellan-delete-XXXXXX";
    EXPECT_NE(mkdtemp(&m_dir[0]), nullptr);
  }
  ~DeleteFileTest() override {
    std::string command = "rm -rf '" + m_dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  std::string RegularFile(const std::string& name) const {
    std::string path = Path(name);
    std::ofstream(path) << "a.jpg\n";
    return path;
  }

  platform::SystemFiles files;
  std::string m_dir;
};

TEST_F(DeleteFileTest, OnlyARegularFileIsDeleted) {
  std::string regular = RegularFile("list.txt");
  EXPECT_TRUE(files.DeleteFileA(regular.c_str()));
  EXPECT_FALSE(Exists(regular));

  std::string target = RegularFile("target.txt");
  std::string link = Path("link-to-file");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(files.DeleteFileA(link.c_str())) << "a link to a file is removed, as on Windows";
  EXPECT_FALSE(Exists(link));
  EXPECT_TRUE(Exists(target));

  std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string folder = Path("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string socketPath = Path("socket");
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  std::string linkToFifo = Path("link-to-fifo");
  ASSERT_EQ(symlink(fifo.c_str(), linkToFifo.c_str()), 0);
  std::string dangling = Path("dangling");
  ASSERT_EQ(symlink(Path("nothing").c_str(), dangling.c_str()), 0);
  std::string kept[] = {fifo, folder, socketPath, linkToFifo, dangling};
  // A device node of our own, never one of the system's, when we may make one.
  std::string device = Path("null");
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
    EXPECT_FALSE(files.DeleteFileA(device.c_str()));
    EXPECT_TRUE(Exists(device));
  }
  for (const std::string& path : kept) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(files.DeleteFileA(path.c_str()));
    EXPECT_TRUE(Exists(path));
  }
  EXPECT_TRUE(Exists(fifo));
  EXPECT_FALSE(files.DeleteFileA(Path("missing").c_str()));
  EXPECT_FALSE(files.DeleteFileA(""));
  EXPECT_FALSE(files.DeleteFileA(nullptr));
}

TEST_F(DeleteFileTest, AListLockedByAnotherProcessStays) {
  std::string list = RegularFile("list.txt");
  // flock locks belong to an open file, so a second open of our own stands
  // in for another process.
  int holder = open(list.c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_SH), 0);
  EXPECT_FALSE(files.DeleteFileA(list.c_str()));
  EXPECT_TRUE(Exists(list));
  close(holder);
  EXPECT_TRUE(files.DeleteFileA(list.c_str()));
  EXPECT_FALSE(Exists(list));
}

// The list deleted is the list read (or, unread, the one pinned), through
// the folder it was found in: whatever is swapped in under its name, or
// behind a link put in its folder's place, is kept.
TEST_F(DeleteFileTest, OnlyTheFileReadOrPinnedIsDeleted) {
  ASSERT_EQ(mkdir(Path("in").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0700), 0);
  const std::string list = Path("in/list.txt");
  const std::string target = Path("elsewhere/list.txt");
  enum class Look { kRead, kPin };
  struct Case {
    const char* what;
    std::function<void()> swap;
    Look look;
    bool deleted;
  };
  const std::string moved = Path("moved");
  const auto renameOnto = [&] { ASSERT_EQ(rename(RegularFile("other").c_str(), list.c_str()), 0); };
  const auto swapFolder = [&] {
    ASSERT_EQ(rename(Path("in").c_str(), moved.c_str()), 0);
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path("in").c_str()), 0);
  };
  const Case cases[] = {
      {"read, nothing swapped", [] {}, Look::kRead, true},
      {"pinned, nothing swapped", [] {}, Look::kPin, true},
      {"read, another file renamed onto the name", renameOnto, Look::kRead, false},
      {"pinned, another file renamed onto the name", renameOnto, Look::kPin, false},
      {"read, the folder swapped for a link", swapFolder, Look::kRead, true},
      {"pinned, the folder swapped for a link", swapFolder, Look::kPin, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegularFile("in/list.txt");
    RegularFile("elsewhere/list.txt");
    if (c.look == Look::kRead) {
      std::unique_ptr<platform::OpenFile> file = files.OpenExclusiveForRead(list.c_str());
      ASSERT_NE(file, nullptr);
      char buffer[16];
      long error = 0;
      EXPECT_EQ(file->Read(buffer, sizeof buffer, &error), 6);
    } else {
      files.PinFile(list.c_str());
    }
    c.swap();
    // Where the name still leads after a swap: the file that must stay.
    const bool listKept = !c.deleted || Exists(moved);
    EXPECT_EQ(files.DeleteFileA(list.c_str()), c.deleted);
    EXPECT_EQ(Exists(list), listKept);
    EXPECT_TRUE(Exists(target)) << "a same-named file behind the link";
    if (Exists(moved)) {
      EXPECT_FALSE(Exists(moved + "/list.txt")) << "the list is deleted where it went";
      ASSERT_EQ(unlink(Path("in").c_str()), 0);
      ASSERT_EQ(rename(moved.c_str(), Path("in").c_str()), 0);
    }
  }

  // Nothing at the path when it was pinned: a file put there later stays.
  files.PinFile(Path("none.txt").c_str());
  RegularFile("none.txt");
  EXPECT_FALSE(files.DeleteFileA(Path("none.txt").c_str()));
  EXPECT_TRUE(Exists(Path("none.txt")));
}

// Puts the current folder back when the test ends, however it ends.
class CurrentFolder {
 public:
  CurrentFolder() { m_savedOk = getcwd(m_saved, sizeof m_saved) != nullptr; }
  ~CurrentFolder() {
    if (m_savedOk) {
      EXPECT_EQ(chdir(m_saved), 0);
    }
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  bool Saved() const { return m_savedOk; }

 private:
  char m_saved[4096];
  bool m_savedOk = false;
};

// A list path and its absolute form must each be shorter than 260 bytes, or
// the list is neither opened nor deleted.
TEST_F(DeleteFileTest, PathsAreCountedAsGivenAndInTheirResolvedAbsoluteForm) {
  // Folders deep enough that a file's path in the last one has 260 bytes;
  // the test runs inside that folder.
  std::string folder = m_dir;
  while (folder.size() + 1 + 8 < 260) {
    folder += "/" + std::string(std::min<std::size_t>(60, 260 - folder.size() - 10), 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  const std::string lastFolder = folder.substr(folder.rfind('/') + 1);
  const std::string throughParent = "../" + lastFolder + "/s.txt";
  ASSERT_GE(folder.size() + 1 + throughParent.size(), 260u) << "would fit even unresolved";
  CurrentFolder cwd;
  ASSERT_TRUE(cwd.Saved());
  ASSERT_EQ(chdir(folder.c_str()), 0);

  struct Case {
    const char* what;
    std::string path;  // as given to the program
    std::string file;  // the file it names, made for the row
    bool usable;
  };
  const std::string name260 = std::string(260 - folder.size() - 1, 'f');
  const std::string relative = std::string(260 - folder.size(), 'r');
  // The fixture's folder named with "." segments and a run of separators.
  std::string dots = m_dir;
  while (dots.size() + 2 + 6 <= 259) dots += "/.";
  const std::string dots259 = dots + std::string(259 - dots.size() - 6, '/') + "/d.txt";
  const std::string dots260 = dots + std::string(260 - dots.size() - 6, '/') + "/d.txt";
  // The fixture's folder left and entered again: 260 bytes as given.
  const std::string base = m_dir.substr(m_dir.rfind('/') + 1);
  const std::string backName = std::string(260 - m_dir.size() - 5 - base.size(), 'b');
  const std::string back260 = m_dir + "/../" + base + "/" + backName;
  ASSERT_EQ(dots259.size(), 259u);
  ASSERT_EQ(dots260.size(), 260u);
  ASSERT_EQ(back260.size(), 260u);
  const Case cases[] = {
      {"absolute path of 260 bytes", folder + "/" + name260, folder + "/" + name260, false},
      {"short relative path, absolute form of 261 bytes", relative, folder + "/" + relative, false},
      // As GetFullPathNameA does, ".." is resolved before the absolute form is
      // counted: <folder>/../<last>/s.txt is <folder>/s.txt.
      {"relative path through \"..\" whose resolved form fits", throughParent, folder + "/s.txt",
       true},
      // The path as given must fit whatever it resolves to.
      {"\".\" segments, 259 bytes", dots259, m_dir + "/d.txt", true},
      {"\".\" segments, 260 bytes", dots260, m_dir + "/d.txt", false},
      {"\"..\" segment, 260 bytes", back260, m_dir + "/" + backName, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(c.file) << "a.jpg\n";
    ASSERT_TRUE(Exists(c.file));
    EXPECT_EQ(files.OpenExclusiveForRead(c.path.c_str()) != nullptr, c.usable);
    EXPECT_EQ(files.DeleteFileA(c.path.c_str()), c.usable);
    EXPECT_EQ(Exists(c.file), !c.usable);
  }
}

}  // namespace
