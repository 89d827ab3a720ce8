// The few things the library needs from the OS beyond standard C++. Paths are
// narrow strings handed to the OS as they are (the ANSI code page on Windows),
// like the paths the library is given.
#ifndef TELLAN_VSLIB_OSSUPPORT_H
#define TELLAN_VSLIB_OSSUPPORT_H

#include <cstdio>
#include <string>

namespace vslib {

enum class FolderResult { Created, AlreadyThere, Failed };

// Creates one folder; its parent must exist.
FolderResult CreateFolder(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolderTree(const std::string& path);

// The file at path opened for reading in binary mode, only when it is a
// regular file (on Windows, a file on a disk): a FIFO, device, pipe or
// folder gives null without being opened in a way that could block or act
// on it.
std::FILE* OpenRegularFileForReading(const char* path);

// Whether path names a folder that is not itself a link (on Windows, no
// reparse point such as a junction).
bool IsFolderNotLink(const std::string& path);

// A new file at path, opened for writing in binary mode; null when anything
// (a file, a link, a dangling link) is already there.
std::FILE* CreateNewFile(const std::string& path);

// The local time as YYYYMMDD-HHMMSS.
std::string LocalTimestamp();

// The separator the OS prefers when a folder and a name are joined.
char PathSeparator();

// Whether c separates folders in a path on this OS.
bool IsPathSeparator(char c);

}  // namespace vslib

#endif
