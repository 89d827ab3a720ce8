/* Windows' own answer: the LCID of each locale name in a file (UTF-8, one
 * name a line), by LocaleNameToLCID, and the ANSI code page of that LCID, by
 * GetLocaleInfoW (0 for a locale that has none, or none is known), printed
 * as "name 0xLCID code-page" a line. */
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
    LCID lcid;
    DWORD codePage;
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0') continue;
    if (MultiByteToWideChar(CP_UTF8, 0, line, -1, name, LOCALE_NAME_MAX_LENGTH) == 0) return 1;
    lcid = LocaleNameToLCID(name, LOCALE_ALLOW_NEUTRAL_NAMES);
    codePage = 0;
    if (GetLocaleInfoW(lcid, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, (LPWSTR)&codePage,
                       sizeof codePage / sizeof(WCHAR)) == 0) {
      codePage = 0;
    }
    printf("%s 0x%04lX %lu\n", line, (unsigned long)lcid, (unsigned long)codePage);
  }
  fclose(in);
  return 0;
}
