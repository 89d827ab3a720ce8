#include "platform/posix/process/HeapSetUp.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
  // glibc's default threshold; setting it at all is what stops it moving.
  constexpr int kMapFromBytes = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMapFromBytes);
#endif
}

}  // namespace platform
