// SPDX-License-Identifier: MIT
// QueryWindowSystemSize for builds without a window system of their own to ask: SDL's figure
// stands.
#include "engine/platform/WindowSystemSize.h"

namespace engine {

bool QueryWindowSystemSize(SDL_Window*, int&, int&) { return false; }

}  // namespace engine
