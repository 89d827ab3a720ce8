// How the C library's heap hands out large blocks, set once for the run.
#ifndef TELLAN_PLATFORM_POSIX_PROCESS_HEAPSETUP_H
#define TELLAN_PLATFORM_POSIX_PROCESS_HEAPSETUP_H

#include "platform/Private.h"

namespace platform {

// Keeps the size from which blocks get pages of their own at glibc's default.
// Left alone, glibc raises it to the size of any such block once it is freed;
// the list reader's line room (a mebibyte) would then pull the message file's
// large blocks into the heap, and freeing them makes the heap merge every
// small block the parsed document left behind: a fifth of the cost of a box
// from a large message file.
void KeepLargeBlocksMapped();

}  // namespace platform

#endif
