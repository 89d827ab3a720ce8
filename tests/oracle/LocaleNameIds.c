/* Windows' own answer: the LCID of each locale name in a file (UTF-8, one
 * name a line), by LocaleNameToLCID, printed as "name 0xLCID" a line. */
#define _WIN32_WINNT 0x0601
#include <windows.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  FILE* in;
  char line[256];
  if (argc != 2 || (in = fopen(argv[1], "rb")) == NULL) {
    fprintf(stderr, "usage: LocaleNameIds NAMES-FILE\n");
    return 2;
  }
  while (fgets(line, sizeof line, in) != NULL) {
    WCHAR name[LOCALE_NAME_MAX_LENGTH];
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0') continue;
    if (MultiByteToWideChar(CP_UTF8, 0, line, -1, name, LOCALE_NAME_MAX_LENGTH) == 0) return 1;
    printf("%s 0x%04lX\n", line, (unsigned long)LocaleNameToLCID(name, LOCALE_ALLOW_NEUTRAL_NAMES));
  }
  fclose(in);
  return 0;
}
