// SPDX-License-Identifier: MIT
// Memory the program has freed, handed back to the system at a moment the caller picks: glibc's
// malloc keeps freed pages in its heap for the next allocation, and after a load lets go of much
// at once (a driver's compiler, a scene's build) what is kept can stay resident for the rest of
// the run. A no-op with any other allocator (the browser's among them). Never per frame: it walks
// the whole heap.
#pragma once

namespace engine {

void ReturnFreedMemory();

}  // namespace engine
