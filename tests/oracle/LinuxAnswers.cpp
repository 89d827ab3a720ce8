// The Linux program's answers, printed in the form of the Windows programs
// beside it (LocaleNameIds.c, RegValues.c), for compare_with_windows.py:
//   LinuxAnswers locales FILE        "posix-name windows-name 0xLCID code-page" a line,
//                                    the code page being the ANSI code page that
//                                    the checker of message files gives the LCID
//   LinuxAnswers reg FILE KEY...     "[FILE]", then "name<TAB>type<TAB>hex" a value
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/CheckerSystem.h"
#include "platform/posix/registry/RegFileParser.h"
#include "platform/posix/messagefile/WindowsLocaleName.h"

namespace {

int Locales(const char* path) {
  std::ifstream in(path);
  if (!in) return 2;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    if (!(fields >> name)) continue;
    platform::WindowsLocale windows = platform::WindowsLocaleOf(name);
    unsigned codePage = 0;
    (void)platform::checker::LackedInAnsiCodePage(windows.lcid, std::u16string(), &codePage);
    std::printf("%s %s 0x%04X %u\n", name.c_str(), windows.name.c_str(),
                static_cast<unsigned>(windows.lcid), codePage);
  }
  return 0;
}

// Pairs of a .reg file and the key (below HKEY_LOCAL_MACHINE) to list.
int Reg(int count, char** arguments) {
  for (int i = 0; i + 1 < count; i += 2) {
    const char* path = arguments[i];
    const char* key = arguments[i + 1];
    std::ifstream in(path, std::ios::binary);
    if (!in) return 2;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::RegFileStore store = platform::ParseRegFile(bytes);
    std::printf("[%s]\n", path);
    const platform::RegFileStore::Values* values = store.FindKey(key);
    if (values == nullptr) {
      std::printf("no key\n");
      continue;
    }
    for (const auto& entry : *values) {
      std::printf("%s\t%u\t", entry.first.c_str(), static_cast<unsigned>(entry.second.type));
      for (char c : entry.second.data) std::printf("%02x", static_cast<unsigned char>(c));
      std::printf("\n");
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "locales" && argc == 3) return Locales(argv[2]);
  if (mode == "reg" && argc % 2 == 0) return Reg(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: LinuxAnswers locales FILE | reg FILE KEY [FILE KEY]...\n");
  return 2;
}
