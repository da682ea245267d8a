// SPDX-License-Identifier: MIT
// Where the window has no icon of its own (the browser, whose page shows its icon).
#include "engine/platform/WindowIcon.h"

namespace engine {

bool SetWindowIconFromPng(SDL_Window*, const std::string&) { return true; }

}  // namespace engine
