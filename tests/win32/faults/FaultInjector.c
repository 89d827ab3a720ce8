/* Fails one import of the program at its N-th call, the way Windows fails it.

   Loaded with the test copy of the program (which imports it, so the loader
   initializes it before the program's own start-up code runs), it replaces
   entries of the program's import table with wrappers that count their calls
   and fail the chosen one. Calls made by other modules (VSLIB.dll, MSXML,
   the system's own DLLs) go through their own tables and are left alone.

   Environment:
     TELLAN_FAULT_FUNCTION  the import to fail, e.g. "CreateFileA"
     TELLAN_FAULT_NTH       the call number to fail (1, 2, ...), or "always"
     TELLAN_FAULT_COUNTS    a file that gets "name count" per wrapped import
                            when the process ends normally
     TELLAN_FAULT_BOXES     a file that gets every message box the program
                            asks for (title, text, style); the box is not
                            shown and the user's answer is OK
     TELLAN_FAULT_STARTED   a file made when the program is loaded: a run
                            without it never started (Wine died first) */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>

/* What the program imports this DLL for. */
__declspec(dllexport) int tellan_fault_injector_present = 1;

/* The failure each import gets: return values and error codes as the
   documentation of each function gives them. */
#define FAIL_WITH_LAST_ERROR(code, value) \
  do {                                    \
    SetLastError(code);                   \
    return value;                         \
  } while (0)
#define FAIL_WITH_RESULT(value) return value
#define FAIL_WITH_ERRNO(value) \
  do {                         \
    errno = ENOMEM;            \
    return value;              \
  } while (0)

/* X(return type, convention, name, parameters, arguments, failure) */
#define FAULT_POINTS(X)                                                                            \
  X(HANDLE, WINAPI, CreateFileA,                                                                   \
    (LPCSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g),             \
    (a, b, c, d, e, f, g), FAIL_WITH_LAST_ERROR(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE))    \
  X(BOOL, WINAPI, ReadFile, (HANDLE a, LPVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e),              \
    (a, b, c, d, e), FAIL_WITH_LAST_ERROR(ERROR_LOCK_VIOLATION, FALSE))                            \
  X(BOOL, WINAPI, GetFileSizeEx, (HANDLE a, PLARGE_INTEGER b), (a, b),                             \
    FAIL_WITH_LAST_ERROR(ERROR_ACCESS_DENIED, FALSE))                                              \
  X(DWORD, WINAPI, GetFileType, (HANDLE a), (a), FAIL_WITH_LAST_ERROR(ERROR_INVALID_HANDLE, 0))    \
  X(DWORD, WINAPI, GetFullPathNameA, (LPCSTR a, DWORD b, LPSTR c, LPSTR * d), (a, b, c, d),        \
    FAIL_WITH_LAST_ERROR(ERROR_FILENAME_EXCED_RANGE, 0))                                           \
  X(BOOL, WINAPI, DeleteFileA, (LPCSTR a), (a),                                                    \
    FAIL_WITH_LAST_ERROR(ERROR_SHARING_VIOLATION, FALSE))                                          \
  X(DWORD, WINAPI, TlsAlloc, (void), (),                                                           \
    FAIL_WITH_LAST_ERROR(ERROR_NOT_ENOUGH_MEMORY, TLS_OUT_OF_INDEXES))                             \
  X(int, WINAPI, MultiByteToWideChar, (UINT a, DWORD b, LPCCH c, int d, LPWSTR e, int f),          \
    (a, b, c, d, e, f), FAIL_WITH_LAST_ERROR(ERROR_NO_UNICODE_TRANSLATION, 0))                     \
  X(int, WINAPI, WideCharToMultiByte,                                                              \
    (UINT a, DWORD b, LPCWCH c, int d, LPSTR e, int f, LPCCH g, LPBOOL h),                         \
    (a, b, c, d, e, f, g, h), FAIL_WITH_LAST_ERROR(ERROR_INSUFFICIENT_BUFFER, 0))                  \
  X(LSTATUS, WINAPI, RegOpenKeyExA, (HKEY a, LPCSTR b, DWORD c, REGSAM d, PHKEY e),                \
    (a, b, c, d, e), FAIL_WITH_RESULT(ERROR_ACCESS_DENIED))                                        \
  X(LSTATUS, WINAPI, RegQueryValueExA,                                                             \
    (HKEY a, LPCSTR b, LPDWORD c, LPDWORD d, LPBYTE e, LPDWORD f), (a, b, c, d, e, f),             \
    FAIL_WITH_RESULT(ERROR_ACCESS_DENIED))                                                         \
  X(HRESULT, WINAPI, CoInitializeEx, (LPVOID a, DWORD b), (a, b), FAIL_WITH_RESULT(E_OUTOFMEMORY)) \
  X(HRESULT, WINAPI, CoCreateInstance, (REFCLSID a, LPUNKNOWN b, DWORD c, REFIID d, LPVOID * e),   \
    (a, b, c, d, e), *e = NULL;                                                                    \
    FAIL_WITH_RESULT(E_OUTOFMEMORY))                                                               \
  X(BSTR, WINAPI, SysAllocStringLen, (const OLECHAR* a, UINT b), (a, b), FAIL_WITH_RESULT(NULL))   \
  X(SAFEARRAY*, WINAPI, SafeArrayCreateVector, (VARTYPE a, LONG b, ULONG c), (a, b, c),            \
    FAIL_WITH_RESULT(NULL))                                                                        \
  X(HRESULT, WINAPI, SafeArrayAccessData, (SAFEARRAY * a, void** b), (a, b),                       \
    FAIL_WITH_RESULT(E_UNEXPECTED))                                                                \
  X(int, WINAPI, LoadStringW, (HINSTANCE a, UINT b, LPWSTR c, int d), (a, b, c, d),                \
    FAIL_WITH_LAST_ERROR(ERROR_RESOURCE_NAME_NOT_FOUND, 0))                                        \
  X(HICON, WINAPI, LoadIconA, (HINSTANCE a, LPCSTR b), (a, b),                                     \
    FAIL_WITH_LAST_ERROR(ERROR_RESOURCE_TYPE_NOT_FOUND, NULL))                                     \
  X(INT_PTR, WINAPI, DialogBoxParamA, (HINSTANCE a, LPCSTR b, HWND c, DLGPROC d, LPARAM e),        \
    (a, b, c, d, e), FAIL_WITH_LAST_ERROR(ERROR_NOT_ENOUGH_MEMORY, -1))                            \
  X(HANDLE, WINAPI, RegisterEventSourceW, (LPCWSTR a, LPCWSTR b), (a, b),                          \
    FAIL_WITH_LAST_ERROR(ERROR_ACCESS_DENIED, NULL))                                               \
  X(BOOL, WINAPI, ReportEventW,                                                                    \
    (HANDLE a, WORD b, WORD c, DWORD d, PSID e, WORD f, DWORD g, LPCWSTR * h, LPVOID i),           \
    (a, b, c, d, e, f, g, h, i), FAIL_WITH_LAST_ERROR(ERROR_LOG_FILE_FULL, FALSE))                 \
  X(int, WINAPI, MessageBoxA, (HWND a, LPCSTR b, LPCSTR c, UINT d), (a, b, c, d),                  \
    FAIL_WITH_LAST_ERROR(ERROR_NOT_ENOUGH_MEMORY, 0))                                              \
  X(int, WINAPI, MessageBoxW, (HWND a, LPCWSTR b, LPCWSTR c, UINT d), (a, b, c, d),                \
    FAIL_WITH_LAST_ERROR(ERROR_NOT_ENOUGH_MEMORY, 0))                                              \
  X(void*, __cdecl, malloc, (size_t a), (a), FAIL_WITH_ERRNO(NULL))                                \
  X(void*, __cdecl, calloc, (size_t a, size_t b), (a, b), FAIL_WITH_ERRNO(NULL))                   \
  X(void*, __cdecl, realloc, (void* a, size_t b), (a, b), FAIL_WITH_ERRNO(NULL))                   \
  X(char*, __cdecl, _strdup, (const char* a), (a), FAIL_WITH_ERRNO(NULL))

enum FaultPoint {
#define AS_ENUMERATOR(ret, conv, name, params, args, failure) POINT_##name,
  FAULT_POINTS(AS_ENUMERATOR) POINT_COUNT
};

static const char* const kPointNames[POINT_COUNT] = {
#define AS_NAME(ret, conv, name, params, args, failure) #name,
    FAULT_POINTS(AS_NAME)};

static volatile LONG g_calls[POINT_COUNT];
static int g_failing = -1;
static LONG g_failingCall; /* 0: every call */
static char g_countsPath[MAX_PATH];
static char g_boxesPath[MAX_PATH];
static char g_startedPath[MAX_PATH];

/* Counts the call; whether it is the one to fail. */
static BOOL Fails(enum FaultPoint point) {
  LONG call = InterlockedIncrement(&g_calls[point]);
  return (int)point == g_failing && (g_failingCall == 0 || call == g_failingCall);
}

static void AppendToFile(const char* path, const char* bytes, DWORD length) {
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes, length, &written, NULL);
  CloseHandle(file);
}

/* A box, as one record: title, text and style, separated by the unit
   separator 0x1F and ended by the record separator 0x1E (texts may hold
   line ends). */
static void RecordBox(LPCSTR text, LPCSTR title, UINT style) {
  if (g_boxesPath[0] == '\0') return;
  char record[8192];
  int length = _snprintf(record, sizeof record - 1, "%s\x1f%s\x1f%u\x1e", title ? title : "",
                         text ? text : "", style);
  if (length < 0) length = (int)sizeof record - 1;
  AppendToFile(g_boxesPath, record, (DWORD)length);
}

#define AS_WRAPPER(ret, conv, name, params, args, failure) \
  static ret(conv* real_##name) params;                    \
  static ret conv fault_##name params {                    \
    if (Fails(POINT_##name)) {                             \
      failure;                                             \
    }                                                      \
    return real_##name args;                               \
  }
FAULT_POINTS(AS_WRAPPER)

/* What a box that does not fail comes to: recorded, not shown, so that the
   runs need no one to answer it. */
static int WINAPI RecordedMessageBoxA(HWND owner, LPCSTR text, LPCSTR title, UINT style) {
  (void)owner;
  RecordBox(text, title, style);
  return IDOK;
}

/* The Unicode box is recorded in the code page of the thread's locale, the
   one the program's narrow texts are in, so that either box of the same
   texts gives the same record. */
static void NarrowForRecord(LPCWSTR wide, char* narrow, int size) {
  narrow[0] = '\0';
  if (wide != NULL &&
      WideCharToMultiByte(CP_THREAD_ACP, 0, wide, -1, narrow, size, NULL, NULL) == 0) {
    narrow[0] = '\0';
  }
}

static int WINAPI RecordedMessageBoxW(HWND owner, LPCWSTR text, LPCWSTR title, UINT style) {
  static char narrowText[8192];
  static char narrowTitle[1024];
  (void)owner;
  NarrowForRecord(text, narrowText, (int)sizeof narrowText);
  NarrowForRecord(title, narrowTitle, (int)sizeof narrowTitle);
  RecordBox(narrowText, narrowTitle, style);
  return IDOK;
}

/* Function pointers of every type pass through this one (C allows the
   conversion between function pointer types, not to object pointers). */
typedef void (*AnyFunction)(void);

struct Replacement {
  const char* name;
  AnyFunction wrapper;
  AnyFunction* real;
};

static const struct Replacement kReplacements[] = {
#define AS_REPLACEMENT(ret, conv, name, params, args, failure) \
  {#name, (AnyFunction)fault_##name, (AnyFunction*)&real_##name},
    FAULT_POINTS(AS_REPLACEMENT)};

static AnyFunction WrapperFor(const char* name, AnyFunction original) {
  for (size_t i = 0; i < sizeof kReplacements / sizeof kReplacements[0]; ++i) {
    if (strcmp(kReplacements[i].name, name) != 0) continue;
    if (strcmp(name, "MessageBoxA") == 0) {
      *kReplacements[i].real = (AnyFunction)RecordedMessageBoxA;
    } else if (strcmp(name, "MessageBoxW") == 0) {
      *kReplacements[i].real = (AnyFunction)RecordedMessageBoxW;
    } else {
      *kReplacements[i].real = original;
    }
    return kReplacements[i].wrapper;
  }
  return NULL;
}

/* Walks the program's import table and puts the wrappers in place. */
static void PatchImports(HMODULE module) {
  BYTE* base = (BYTE*)module;
  IMAGE_NT_HEADERS* headers = (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
  IMAGE_DATA_DIRECTORY directory =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return;
  for (IMAGE_IMPORT_DESCRIPTOR* dll = (IMAGE_IMPORT_DESCRIPTOR*)(base + directory.VirtualAddress);
       dll->Name != 0; ++dll) {
    if (dll->OriginalFirstThunk == 0) continue;
    IMAGE_THUNK_DATA* names = (IMAGE_THUNK_DATA*)(base + dll->OriginalFirstThunk);
    IMAGE_THUNK_DATA* addresses = (IMAGE_THUNK_DATA*)(base + dll->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      IMAGE_IMPORT_BY_NAME* byName = (IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
      AnyFunction wrapper =
          WrapperFor((const char*)byName->Name, (AnyFunction)addresses->u1.Function);
      if (wrapper == NULL) continue;
      DWORD protection = 0;
      if (!VirtualProtect(&addresses->u1.Function, sizeof(void*), PAGE_READWRITE, &protection))
        continue;
      addresses->u1.Function = (ULONG_PTR)wrapper;
      VirtualProtect(&addresses->u1.Function, sizeof(void*), protection, &protection);
    }
  }
}

static void ReadSettings(void) {
  char value[64];
  DWORD length = GetEnvironmentVariableA("TELLAN_FAULT_FUNCTION", value, sizeof value);
  if (length > 0 && length < sizeof value) {
    for (int i = 0; i < POINT_COUNT; ++i) {
      if (strcmp(kPointNames[i], value) == 0) g_failing = i;
    }
  }
  length = GetEnvironmentVariableA("TELLAN_FAULT_NTH", value, sizeof value);
  if (length > 0 && length < sizeof value && strcmp(value, "always") == 0) {
    g_failingCall = 0;
  } else if (length > 0 && length < sizeof value && atol(value) > 0) {
    g_failingCall = atol(value);
  } else {
    g_failing = -1; /* an undisturbed run, which counts the calls */
  }
  length = GetEnvironmentVariableA("TELLAN_FAULT_COUNTS", g_countsPath, sizeof g_countsPath);
  if (length >= sizeof g_countsPath) g_countsPath[0] = '\0';
  length = GetEnvironmentVariableA("TELLAN_FAULT_BOXES", g_boxesPath, sizeof g_boxesPath);
  if (length >= sizeof g_boxesPath) g_boxesPath[0] = '\0';
  length = GetEnvironmentVariableA("TELLAN_FAULT_STARTED", g_startedPath, sizeof g_startedPath);
  if (length >= sizeof g_startedPath) g_startedPath[0] = '\0';
}

static void WriteCounts(void) {
  if (g_countsPath[0] == '\0') return;
  char text[4096];
  int length = 0;
  for (int i = 0; i < POINT_COUNT && length < (int)sizeof text - 64; ++i) {
    length += _snprintf(text + length, sizeof text - (size_t)length, "%s %ld\n", kPointNames[i],
                        (long)g_calls[i]);
  }
  AppendToFile(g_countsPath, text, (DWORD)length);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    ReadSettings();
    PatchImports(GetModuleHandleA(NULL));
    if (g_startedPath[0] != '\0') AppendToFile(g_startedPath, "1", 1);
  } else if (reason == DLL_PROCESS_DETACH) {
    WriteCounts();
  }
  return TRUE;
}
