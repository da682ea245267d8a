// SPDX-License-Identifier: MIT
// Bullet allocates through its own aligned allocator; route it through the test allocation
// counter before anything of Bullet runs, so a steady physics step is proven to allocate nothing.
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "tests/support/AllocationCounter.h"

namespace {
void* BulletAllocate(size_t n) { return alloc_count::CountedMalloc(n); }
void BulletFree(void* p) { std::free(p); }
[[maybe_unused]] const bool gBulletCounted =
    (btAlignedAllocSetCustom(BulletAllocate, BulletFree), true);
}  // namespace
