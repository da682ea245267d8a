// SPDX-License-Identifier: MIT
// The colour storage of the targets the 3D view is drawn into and kept in (ViewTargets,
// StillView). On desktop GL it is asked for as blue, green, red, alpha bytes, the order a window
// keeps, so a software rasteriser copies one such target onto the window, or onto another, as
// rows of bytes rather than by drawing a textured pass over every pixel (a copy between two
// orders is such a pass). OpenGL ES (WebGL) has only the one order.
#pragma once

#include "engine/platform/GL.h"

namespace engine {

// Gives the texture bound to GL_TEXTURE_2D an uninitialised level 0 of width x height.
inline void AllocateViewColor(int width, int height) {
    // An unsized format lets the driver store the texture in the order it is given; a sized
    // GL_RGBA8 would be stored red first whatever the data's order.
#if defined(__EMSCRIPTEN__)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
}

}  // namespace engine
