/* Preloaded beside libfiu's POSIX wrappers: fails exactly the N-th call of
 * the failure point named by TELLAN_FAULT_POINT (a libfiu name, "*" patterns
 * allowed), N from TELLAN_FAULT_NTH; with N = 0 nothing fails. When the
 * process exits normally, the number of calls seen is written to the
 * descriptor TELLAN_FAULT_COUNT_FD, so that a driver knows how many runs it
 * takes to fail every call once. */
/* Without it, fiu.h makes fiu_init a no-op macro. */
#define FIU_ENABLE 1
#include <fiu-control.h>
#include <fiu.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static long g_calls;
static long g_nth;

static int FailTheNth(const char* name, int* failnum, void** failinfo, unsigned int* flags) {
  (void)name;
  (void)failnum;
  (void)failinfo;
  (void)flags;
  return ++g_calls == g_nth;
}

__attribute__((constructor)) static void Arm(void) {
  const char* point = getenv("TELLAN_FAULT_POINT");
  const char* nth = getenv("TELLAN_FAULT_NTH");
  if (point == NULL) return;
  g_nth = nth != NULL ? atol(nth) : 0;
  fiu_init(0);
  fiu_enable_external(point, 1, NULL, 0, FailTheNth);
}

__attribute__((destructor)) static void Report(void) {
  const char* fdText = getenv("TELLAN_FAULT_COUNT_FD");
  if (fdText == NULL) return;
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  long v = g_calls;
  do {
    *--p = (char)('0' + v % 10);
    v /= 10;
  } while (v != 0);
  syscall(SYS_write, atoi(fdText), p, (size_t)(end - p));
}
