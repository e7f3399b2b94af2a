#include "player/app/allocator_arenas.h"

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

void LimitAllocatorArenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kAllocatorArenas);
#endif
}
