// SPDX-License-Identifier: MIT
#include "engine/platform/MainLoop.h"

namespace engine {

// Blocks its caller for the whole run; frame() runs at least once.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {}
    return finish();
}

}  // namespace engine
