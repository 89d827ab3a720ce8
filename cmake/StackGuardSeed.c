/* Linked into every program and DLL of the Windows builds: seeds the stack
 * protector's guard of the module from the system's random generator
 * (RtlGenRandom) before any other constructor of the module runs.
 *
 * libssp seeds the guard itself only while it is still zero, and does so
 * through the CryptoAPI, which loads a cryptographic provider with the
 * libraries under it (rsaenh, crypt32, bcrypt) into the process, at every
 * start, for four or eight random bytes; RtlGenRandom is the generator behind
 * that provider and needs none of them. Where it fails the guard stays zero
 * and libssp seeds it as before. */
#include <windows.h>
/* RtlGenRandom */
#include <ntsecapi.h>

/* libssp's guard, compared at the return of every protected function. */
extern void *__stack_chk_guard;

/* Not protected itself: the guard changes while it runs. Priority 101 is the
 * first a program may take, so it runs before libssp's constructor and every
 * static initializer. */
__attribute__((constructor(101), no_stack_protector)) static void seed_stack_guard(void) {
  void *seed = NULL;
  if (RtlGenRandom(&seed, sizeof seed) && seed != NULL) __stack_chk_guard = seed;
}
