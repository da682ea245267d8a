// Counts the program's allocations between Start and Stop, both C++ (operator new) and Bullet's
// own (btAlignedAlloc), to prove that a steady physics step makes none. The replacements live in
// AllocationCounter.cpp.
#pragma once

namespace physics_alloc {

void Start();
// Allocations since Start.
long Stop();

}  // namespace physics_alloc
