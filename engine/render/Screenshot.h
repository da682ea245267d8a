// SPDX-License-Identifier: MIT
// Screenshots: exactly what the window shows, read back from framebuffer 0 after the frame (3D
// and widgets) is drawn and before it is presented, flipped to top-down rows and written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WindowPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first, alpha 255
};

// Reads the bound window framebuffer's width x height pixels; false on a GL error.
bool ReadWindowPixels(int width, int height, WindowPixels& out);
// Writes the pixels as an 8-bit RGBA PNG, whole or not at all (an older picture at `path` stays
// unless the new one is complete; see WriteFileBytes); false, with the reason logged, when it
// cannot.
bool WritePng(const std::string& path, const WindowPixels& pixels);
// Both of the above.
bool SaveWindowScreenshot(const std::string& path, int width, int height);

}  // namespace engine
