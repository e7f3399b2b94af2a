#include "player/app/allocator_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// Every camera reconnection starts new stream and decoder threads, and
// glibc gives new threads arenas of their own that keep freed memory:
// uncapped, resident memory climbs for many minutes; two arenas keep it flat.
constexpr int kAllocatorArenas = 2;

}  // namespace
#endif

void TuneAllocator() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kAllocatorArenas);
  // Every live picture makes small blocks (the codec's references, a
  // painter's state per tile) beside blocks of a kilobyte and more, and each
  // larger request first merges every small block that sits in a fast bin:
  // with many threads sharing two arenas that merging cost more than the
  // fast bins saved. Small blocks still come quickly from each thread's
  // cache.
  mallopt(M_MXFAST, 0);
#endif
}
