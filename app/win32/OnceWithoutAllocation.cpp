// The program's pthread_once (every call of it is routed here by the linker,
// --wrap=pthread_once): the C++ runtime of the posix-threads toolchain sets
// up its thread-local storage (which every exception reaches) and more with
// it, and the thread library's own pthread_once takes a tracking record from
// calloc and writes through it unchecked, so a failed allocation became an
// access violation. This one allocates nothing: the control word goes from 0
// (PTHREAD_ONCE_INIT) to 2 while the routine runs and to 1 (done, as the
// thread library marks it) after; a second caller waits for the first.
#include <windows.h>

#include <pthread.h>

// The name is the linker's: --wrap=pthread_once binds every call to it.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int __wrap_pthread_once(pthread_once_t* once, void (*routine)(void)) {
  static_assert(sizeof(pthread_once_t) == sizeof(LONG), "the control word is a LONG");
  if (once == nullptr || routine == nullptr) return EINVAL;
  auto* state = reinterpret_cast<volatile LONG*>(once);
  LONG seen = ::InterlockedCompareExchange(state, 2, 0);
  if (seen == 0) {
    routine();
    ::InterlockedExchange(state, 1);
    return 0;
  }
  while (seen == 2) {
    ::Sleep(0);
    seen = ::InterlockedCompareExchange(state, 2, 2);
  }
  return 0;
}
