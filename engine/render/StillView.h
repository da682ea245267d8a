// SPDX-License-Identifier: MIT
// The still part of the 3D view, kept between frames in the view's own target: the sky and the
// meshes that stood still are drawn there when they or the camera change, and later frames draw
// only the moving parts over them. What the moving parts will cover (MovingBounds.h) is set aside
// first in a strip of the view's width and as tall as those rectangles need (the colour of each,
// and the depth of those an opaque mesh may draw in), and put back once the frame has gone onto
// the window, so the target again holds the still part alone. On a GPU the copies cost next to
// nothing; on a software rasteriser they replace most of a frame's pixels, and the strip is all
// the memory the keeping takes. Where the parts would cover too much of the view to set aside,
// nothing is, and the still part is drawn again the next frame. The depth is copied as it is, so the strip's depth format follows the view's; where that
// cannot be matched, or the view is multisampled, there is no kept view and every frame is drawn
// whole. RenderDevice owns it; the Renderer decides what is still (StillParts.h).
#pragma once

#include <cstdint>

#include "engine/platform/GL.h"
#include "engine/render/MovingBounds.h"

namespace engine {

class StillView {
public:
    // The most of the view's rows the strip may take, in eighths: a frame whose moving parts
    // need more draws the still part again the frame after (it costs about twice a frame that
    // copies). A course tilting under a still camera needs about four fifths of the rows (its
    // green and base in bands, and the drifting clouds), of colour; about half, of depth.
    static constexpr int kMostStripEighths = 7;
    // Frames the moving parts must have needed at most half the strip before it is made again at
    // their size: a strip grown while the course tilted goes back once play has stopped (ten
    // seconds at 60 frames a second). Sooner, each shot's tilt would grow it again, and while
    // it grows the driver holds the old strip and the new one at once.
    static constexpr int kShrinkFrames = 600;

    StillView() = default;
    ~StillView();
    StillView(const StillView&) = delete;
    StillView& operator=(const StillView&) = delete;

    // Makes sure the view drawn into `onto` (a framebuffer object of width x height with depth;
    // its colour blue first or not, ViewColor.h; `generation` counts the remakes of the target)
    // can be kept. False, once logged, when its depth cannot be matched. A new size, target or
    // generation forgets what was drawn.
    bool Ensure(int width, int height, GLuint onto, bool blueFirst, uint32_t generation);
    // What the view's target holds under this frame's moving parts: set once the still parts are
    // drawn into it, cleared when they must be drawn again.
    bool Drawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    // Where this frame's moving parts may draw: Begin it, add every part, then SetAside.
    MovingBounds& Moving() { return moving_; }
    const MovingBounds& Moving() const { return moving_; }
    // Copies what the moving parts will cover out of `onto` into the strip (grown if it must
    // be). False, with nothing copied, when they cover too much: PutBack then forgets the view.
    // `only` narrows the copy to some of colour and depth (each copy compiled ahead, one at a
    // time). Leaves `onto` bound.
    bool SetAside(GLuint onto, GLbitfield only = ~0u);
    // After the frame has been shown: what SetAside copied goes back into `onto`, so it holds
    // the still part alone again; when nothing was set aside, the view is drawn again next frame.
    void PutBack(GLuint onto, GLbitfield only = ~0u);
    // Rows of colour the strip holds now (for measuring).
    int StripRows() const { return colorRows_; }

private:
    void Release();
    void ReleaseColor();
    void ReleaseDepth();
    void ReleaseStrip();
    bool EnsureStrip(int colorRows, int depthRows, GLuint onto);
    // Copies each rectangle between the view and the strip, one way or the other.
    void Copy(GLuint onto, GLbitfield bits, bool intoStrip) const;

    int width_ = 0, height_ = 0;
    GLuint onto_ = 0;
    uint32_t generation_ = 0;
    bool made_ = false, failed_ = false, drawn_ = false, blueFirst_ = false, setAside_ = false;
    GLenum depthFormat_ = GL_NONE, depthAttachment_ = GL_DEPTH_ATTACHMENT;
    MovingBounds moving_;
    int colorRows_ = 0, depthRows_ = 0;
    int smallFrames_ = 0;  // frames in a row that needed at most half the strip
    // Two framebuffers, as the two are of different heights.
    GLuint colorFbo_ = 0, color_ = 0, depthFbo_ = 0, depth_ = 0;
};

}  // namespace engine
