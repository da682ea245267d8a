// SPDX-License-Identifier: MIT
// What the window system itself says the window measures, for the cases where SDL's own figure
// is only what it asked for: under an X server whose window manager (or lack of one) refuses a
// full-screen switch, SDL reports the desktop's size while the window keeps its old one. One
// backend per window system, picked at build time (X11 when its headers are present, else none).
#pragma once

#include <SDL.h>

namespace engine {

// The window's size in pixels as the window system has it now; false when this build or this
// video driver cannot tell (then SDL's figure is all there is). Makes one round trip to the
// display server: call it after size events and full-screen switches, not every frame.
bool QueryWindowSystemSize(SDL_Window* window, int& width, int& height);

}  // namespace engine
