// SPDX-License-Identifier: MIT
// How the window of the current GL context lays a pixel out in memory, so the renderer can keep
// its own view in the same order and copy it onto the window as bytes (ViewColor.h).
#pragma once

namespace engine {

// True when the current GL context's window keeps each pixel as blue, green, red, then alpha or
// padding: X11's and Wayland's 32-bit formats, and SDL's offscreen surface. False without a
// current window, or for any other layout.
bool WindowKeepsBlueFirst();

}  // namespace engine
