/* A VSLIB.dll that records every call with its arguments, one line each, in
   the file VSLIB_TRACE names. Built twice, with the calling convention
   RECORDING_VSLIB_CALL: __cdecl (the caller removes the arguments) and
   __stdcall (the library removes them), exported with the product's
   ordinals. It rejects every path that contains "rejected" (result 2) and
   accepts all others; VSLibCreate and VSLibSetMode answer what
   VSLIB_CREATE_RESULT and VSLIB_SETMODE_RESULT say, else 0. A path that
   contains "crash here" makes VSLibAddFile write to an address no process
   has, after recording the call: a crash of the library. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define RECORDING_VSLIB_EXPORT int32_t RECORDING_VSLIB_CALL

static FILE* trace;
/* An address no process has; read at run time, so that the compiler leaves
   the write to it alone. */
static volatile uintptr_t g_nowhere = 16;

static void Record(const char* line, int32_t result) {
  if (trace == NULL) {
    const char* path = getenv("VSLIB_TRACE");
    if (path == NULL || (trace = fopen(path, "ab")) == NULL) return;
  }
  /* Flushed at once, so that a run that dies leaves the calls it made. */
  fprintf(trace, "%s = %ld\n", line, (long)result);
  fflush(trace);
}

static void RecordNumbers(const char* entry, const int32_t* arguments, int count, int32_t result) {
  char line[160];
  int length = snprintf(line, sizeof line, "%s(", entry);
  for (int i = 0; i < count; ++i) {
    length += snprintf(line + length, sizeof line - (size_t)length, "%s%ld", i == 0 ? "" : ", ",
                       (long)arguments[i]);
  }
  snprintf(line + length, sizeof line - (size_t)length, ")");
  Record(line, result);
}

static int32_t ResultSetting(const char* name) {
  const char* value = getenv(name);
  return value == NULL ? 0 : (int32_t)atol(value);
}

RECORDING_VSLIB_EXPORT VSLibCreate(int32_t a, int32_t b, int32_t c, int32_t d) {
  const int32_t arguments[] = {a, b, c, d};
  const int32_t result = ResultSetting("VSLIB_CREATE_RESULT");
  RecordNumbers("VSLibCreate", arguments, 4, result);
  return result;
}

RECORDING_VSLIB_EXPORT VSLibSetMode(int32_t mode) {
  const int32_t result = ResultSetting("VSLIB_SETMODE_RESULT");
  RecordNumbers("VSLibSetMode", &mode, 1, result);
  return result;
}

RECORDING_VSLIB_EXPORT VSLibAddFile(const char* path, int32_t flag) {
  int32_t result = path != NULL && strstr(path, "rejected") != NULL ? 2 : 0;
  size_t length = path == NULL ? 6 : strlen(path);
  char* line = malloc(length + 40);
  if (line == NULL) return 16;
  snprintf(line, length + 40, "VSLibAddFile(\"%s\", %ld)", path == NULL ? "(null)" : path,
           (long)flag);
  Record(line, result);
  free(line);
  if (path != NULL && strstr(path, "crash here") != NULL) *(volatile int32_t*)g_nowhere = 1;
  return result;
}

RECORDING_VSLIB_EXPORT VSLibStart(int32_t arg) {
  RecordNumbers("VSLibStart", &arg, 1, 0);
  return 0;
}

RECORDING_VSLIB_EXPORT VSLibClose(void) {
  Record("VSLibClose()", 0);
  if (trace != NULL) fclose(trace);
  trace = NULL;
  return 0;
}
