/* A library planted in the folder a user runs a program from, under the name
   of one the program loads: loaded, it leaves a mark at the path that
   TELLAN_PLANTED_MARK names, as an attacker's code would run. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void LeaveMark(void) {
  const char* mark = getenv("TELLAN_PLANTED_MARK");
  if (mark == NULL) return;
  int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}
