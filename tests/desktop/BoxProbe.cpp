// Shows one message box through the Linux MessageBoxA, as the program shows
// its own, for the styles the program itself never uses; and tells the tests
// what the terminal box of a style prompts, from the product's own table.
//
//   tellan_box_probe STYLE TITLE TEXT   shows the box, prints the answer
//   tellan_box_probe --prompt STYLE     prints the terminal's prompt
//
// STYLE as strtoul reads it (0x23 or 35).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Services.h"
#include "platform/SystemServices.h"
#include "platform/posix/messagebox/MessageBoxButtons.h"

namespace {

unsigned StyleOf(const char* text) { return static_cast<unsigned>(std::strtoul(text, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--prompt") == 0) {
    std::printf("%s\n", platform::TerminalPrompt(StyleOf(argv[2])).c_str());
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s STYLE TITLE TEXT | --prompt STYLE\n", argv[0]);
    return 2;
  }
  platform::PrepareProcess();
  std::printf("%d\n", platform::SystemMessageBox().MessageBoxA(argv[3], argv[2], StyleOf(argv[1])));
  return 0;
}
