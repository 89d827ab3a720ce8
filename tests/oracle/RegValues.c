/* Windows' own reading of imported settings: for each key under
 * HKEY_LOCAL_MACHINE given, "[LABEL]" and then every value as
 * RegQueryValueExA hands it over, "name<TAB>type<TAB>hex bytes" a line,
 * sorted by name; "no key" when the key cannot be opened.
 *   RegValues LABEL KEY-PATH [LABEL KEY-PATH]... */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int ByName(const void* a, const void* b) {
  return _stricmp(*(char* const*)a, *(char* const*)b);
}

static int PrintKey(const char* label, const char* path) {
  HKEY key;
  char* names[256];
  DWORD count = 0;
  printf("[%s]\n", label);
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    printf("no key\n");
    return 0;
  }
  for (;;) {
    char name[16384];
    DWORD length = sizeof name;
    if (count == 256 ||
        RegEnumValueA(key, count, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
      break;
    names[count++] = _strdup(name);
  }
  qsort(names, count, sizeof names[0], ByName);
  for (DWORD i = 0; i < count; ++i) {
    BYTE data[65536];
    DWORD type = 0, size = sizeof data;
    if (RegQueryValueExA(key, names[i], NULL, &type, data, &size) != ERROR_SUCCESS) return 1;
    printf("%s\t%lu\t", names[i], (unsigned long)type);
    for (DWORD b = 0; b < size; ++b) printf("%02x", data[b]);
    printf("\n");
    free(names[i]);
  }
  RegCloseKey(key);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    fprintf(stderr, "usage: RegValues LABEL KEY-PATH [LABEL KEY-PATH]...\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    if (PrintKey(argv[i], argv[i + 1]) != 0) return 1;
  }
  return 0;
}
