// SPDX-License-Identifier: MIT
// Counts the program's allocations between Start and Stop, to prove that a steady frame or
// physics step makes none. The replacement operator new lives in AllocationCounter.cpp; a
// library with an allocator of its own (Bullet) can be routed through CountedMalloc.
#pragma once

#include <cstddef>

namespace alloc_count {

void Start();
// Allocations since Start.
long Stop();
// malloc that counts while counting is on; pair it with std::free.
void* CountedMalloc(std::size_t n);

}  // namespace alloc_count
