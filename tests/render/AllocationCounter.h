// Counts the program's C++ allocations between Start and Stop, to prove that a steady frame
// makes none. The replacement operator new lives in AllocationCounter.cpp.
#pragma once

namespace alloc_count {

void Start();
// Allocations since Start.
long Stop();

}  // namespace alloc_count
