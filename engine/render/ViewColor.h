// SPDX-License-Identifier: MIT
// The colour storage of the targets the 3D view is drawn into and kept in (ViewTargets, and
// StillView's strip). On desktop GL, where the window keeps its pixels blue first
// (WindowKeepsBlueFirst), it is asked for in that order, so a software rasteriser copies one
// such target onto the window, or onto another, as rows of bytes rather than by drawing a
// textured pass over every pixel (a copy between two orders is such a pass). Such a texture is
// only ever copied, never sampled: llvmpipe's fast path for simple shaders swaps red and blue in
// parts of a blue-first texture it samples. OpenGL ES (WebGL) has only the one order.
#pragma once

#include "engine/platform/GL.h"

namespace engine {

// Gives the texture bound to GL_TEXTURE_2D an uninitialised level 0 of width x height, blue
// first if `blueFirst`, else red first.
inline void AllocateViewColor(int width, int height, bool blueFirst) {
    // An unsized format lets the driver store the texture in the order it is given; a sized
    // GL_RGBA8 would be stored red first whatever the data's order.
#if !defined(__EMSCRIPTEN__)
    if (blueFirst) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
        return;
    }
#endif
    (void)blueFirst;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

}  // namespace engine
