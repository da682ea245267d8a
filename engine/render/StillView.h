// SPDX-License-Identifier: MIT
// The still part of the 3D view, kept between frames: a colour and depth target that takes a copy
// of the view once the sky and the meshes that stood still are drawn on it (when they or the
// camera change), and that is copied back (colour and depth) under each later frame's moving
// parts. On a GPU such a copy costs next to nothing; on a software rasteriser it replaces most
// of a frame's pixels. The depth is copied as it is, so the target's depth format follows the
// view's target it is copied onto; where that cannot be matched, or the view is multisampled,
// there is no kept view and every frame is drawn whole. RenderDevice owns it; the Renderer
// decides what is still (StillParts.h).
#pragma once

#include "engine/platform/GL.h"

namespace engine {

class StillView {
public:
    StillView() = default;
    ~StillView();
    StillView(const StillView&) = delete;
    StillView& operator=(const StillView&) = delete;

    // Makes sure the target is width x height with the depth format of `onto` (the framebuffer
    // object the view is drawn into; the window has no depth) and its colour blue first or not
    // (ViewColor.h), as `onto`'s is. False, once logged, when that depth cannot be matched or the target is incomplete.
    // Remaking it forgets what was drawn.
    bool Ensure(int width, int height, GLuint onto, bool blueFirst);
    // What is in the target: set once the still parts are drawn into it, cleared when they
    // must be drawn again.
    bool Drawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    // Copies colour and depth (not the stencil a depth may hold) from `onto` into the target,
    // or back onto `onto`, pixel for pixel; either leaves `onto` bound.
    // `only` narrows the copy to some of those buffers (a copy of each compiled ahead, one at a
    // time).
    void CopyFrom(GLuint onto, GLbitfield only = ~0u) const;
    void CopyOnto(GLuint onto, GLbitfield only = ~0u) const;

private:
    void Release();

    int width_ = 0, height_ = 0;
    GLuint onto_ = 0;
    bool made_ = false, failed_ = false, drawn_ = false, blueFirst_ = false;
    GLbitfield copyBits_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
