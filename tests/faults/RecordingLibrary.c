/* An imaging library that does nothing but record its calls, for runs under
 * injected failures of the C library. Each call is written with raw system
 * calls to the descriptor named by TELLAN_FAULT_RECORD_FD, so that no
 * injected failure can change or lose the record, and nothing here
 * allocates. A path containing "reject" is rejected; TELLAN_FAULT_CREATE and
 * TELLAN_FAULT_SETMODE give the results of those two calls (default 0). */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#define EXPORTED __attribute__((visibility("default")))

static int RecordFd(void) {
  const char* text = getenv("TELLAN_FAULT_RECORD_FD");
  return text != NULL ? atoi(text) : -1;
}

static void Put(const char* bytes, size_t length) {
  int fd = RecordFd();
  while (fd >= 0 && length > 0) {
    long written = syscall(SYS_write, fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= (size_t)written;
  }
}

static void PutText(const char* text) { Put(text, strlen(text)); }

static void PutNumber(int32_t value) {
  char digits[16];
  char* end = digits + sizeof digits;
  char* p = end;
  int64_t v = value;
  int negative = v < 0;
  if (negative) v = -v;
  do {
    *--p = (char)('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) *--p = '-';
  Put(p, (size_t)(end - p));
}

/* The end of a call's line: its result. */
static void PutResult(int32_t result) {
  PutText(")=");
  PutNumber(result);
  PutText("\n");
}

static int32_t Setting(const char* name) {
  const char* text = getenv(name);
  return text != NULL ? (int32_t)atol(text) : 0;
}

EXPORTED int32_t VSLibCreate(int32_t a, int32_t b, int32_t c, int32_t d) {
  int32_t result = Setting("TELLAN_FAULT_CREATE");
  PutText("Create(");
  PutNumber(a);
  PutText(",");
  PutNumber(b);
  PutText(",");
  PutNumber(c);
  PutText(",");
  PutNumber(d);
  PutResult(result);
  return result;
}

EXPORTED int32_t VSLibSetMode(int32_t mode) {
  int32_t result = Setting("TELLAN_FAULT_SETMODE");
  PutText("SetMode(");
  PutNumber(mode);
  PutResult(result);
  return result;
}

EXPORTED int32_t VSLibAddFile(const char* path, int32_t flag) {
  int32_t result = path != NULL && strstr(path, "reject") != NULL ? 1 : 0;
  PutText("AddFile(");
  if (path != NULL) PutText(path);
  PutText(",");
  PutNumber(flag);
  PutResult(result);
  return result;
}

EXPORTED int32_t VSLibStart(int32_t arg) {
  /* TELLAN_FAULT_SLOW_START: milliseconds the start takes, as a real job's
   * would, leaving room for a second run between the list's close and its
   * deletion. */
  long milliseconds = Setting("TELLAN_FAULT_SLOW_START");
  if (milliseconds > 0) {
    struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    syscall(SYS_nanosleep, &pause, NULL);
  }
  PutText("Start(");
  PutNumber(arg);
  PutText(")\n");
  return 0;
}

EXPORTED int32_t VSLibClose(void) {
  PutText("Close()\n");
  return 0;
}
