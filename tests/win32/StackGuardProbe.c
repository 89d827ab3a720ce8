/* Prints the stack protector's guard of this process, as every module of the
 * Windows builds has it seeded (cmake/StackGuardSeed.c), in hexadecimal. */
#include <stdint.h>
#include <stdio.h>

extern void *__stack_chk_guard;

int main(void) {
  printf("%0*jx\n", (int)(2 * sizeof __stack_chk_guard), (uintmax_t)(uintptr_t)__stack_chk_guard);
  return 0;
}
