/* The least that handing a list over line by line can cost: the list read in
 * 64 KiB pieces, each line found with memchr, copied into a NUL-terminated
 * buffer and passed to VSLibAddFile of the library named on the command
 * line, then the list deleted. No text-mode rules, no lines longer than the
 * buffer, no checks: a floor to measure the program against, not a reader.
 *
 *   line-by-line-floor LIST LIBRARY */
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

typedef int32_t (*AddFile)(const char* path, int32_t flags);

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  void* library = dlopen(argv[2], RTLD_NOW);
  AddFile add = library != NULL ? (AddFile)dlsym(library, "VSLibAddFile") : NULL;
  int fd = open(argv[1], O_RDONLY);
  if (add == NULL || fd < 0) return 2;
  static char buffer[65536];
  static char line[65536];
  size_t carried = 0;
  ssize_t got;
  long lines = 0, rejected = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    const char* at = buffer;
    const char* end = buffer + got;
    const char* lf;
    while ((lf = memchr(at, '\n', (size_t)(end - at))) != NULL) {
      size_t length = (size_t)(lf - at);
      if (carried + length >= sizeof line) return 2;
      memcpy(line + carried, at, length);
      line[carried + length] = '\0';
      carried = 0;
      if (add(line, 1) != 0) ++rejected;
      ++lines;
      at = lf + 1;
    }
    if (carried + (size_t)(end - at) >= sizeof line) return 2;
    memcpy(line + carried, at, (size_t)(end - at));
    carried += (size_t)(end - at);
  }
  close(fd);
  unlink(argv[1]);
  return lines > 0 && rejected < lines ? 0 : 1;
}
