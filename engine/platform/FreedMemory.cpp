// SPDX-License-Identifier: MIT
#include "engine/platform/FreedMemory.h"

#include <cstdlib>  // for __GLIBC__, which the C library's headers define
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
