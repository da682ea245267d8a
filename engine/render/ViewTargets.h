// SPDX-License-Identifier: MIT
// The offscreen framebuffers of the 3D view: with multisampling, the multisampled one and the
// single-sample texture it is resolved into; without, one single-sample texture and depth the
// view is drawn into (the window has no depth of its own); and two half-size textures the blurred
// view is drawn into (the first with a depth buffer) and blurred between, made the first time a
// view is blurred (a run that never pauses holds none). Remade only when the window's size
// changes.
#pragma once

#include <cstdint>

#include "engine/platform/GL.h"

namespace engine {

class ViewTargets {
public:
    ViewTargets() = default;
    ~ViewTargets();
    ViewTargets(const ViewTargets&) = delete;
    ViewTargets& operator=(const ViewTargets&) = delete;

    // Makes sure the targets are width x height with up to `samples` samples (0 or 1: none; a
    // multisampled target the GL refuses falls back to none). False, with the reason logged,
    // when a framebuffer is incomplete.
    bool Ensure(int width, int height, int samples);
    // Whether a single-sample view is kept blue first (ViewColor.h), as the window keeps it;
    // from the next Ensure that remakes the targets.
    void SetViewBlueFirst(bool blueFirst) { viewBlueFirst_ = blueFirst; }
    bool ViewBlueFirst() const { return viewBlueFirst_; }

    // Where the 3D view is drawn when it is not blurred.
    GLuint SceneFramebuffer() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
    // Copies the multisampled view into the resolved texture (nothing to do without MSAA).
    void Resolve() const;
    // Copies a single-sample view of our own, drawn upside down, onto a single-sample window the
    // right way up, pixel for pixel, and leaves the window bound. A software rasteriser stores
    // the window top row first and a target of ours bottom row first, so the two turns cancel
    // and the copy is one of rows of bytes (ViewColor.h).
    void CopyOwnViewOntoWindow() const;
    GLuint ResolvedFramebuffer() const { return resolveFbo_; }
    GLuint ResolvedTexture() const { return resolveTex_; }

    // Makes the blur's textures at the targets' size if they are not made yet; false, logged,
    // when a framebuffer is incomplete (the view is then drawn unblurred).
    bool EnsureBlur();
    GLuint BlurFramebuffer(int i) const { return blurFbo_[i]; }
    GLuint BlurTexture(int i) const { return blurTex_[i]; }
    int BlurWidth() const { return blurW_; }
    int BlurHeight() const { return blurH_; }

    // Counts the times the targets were made: what was drawn in them goes with each remaking.
    uint32_t Generation() const { return generation_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    void Release();
    void ReleaseBlur();

    int width_ = 0, height_ = 0, samples_ = 0, askedSamples_ = -1;
    bool made_ = false, blurFailed_ = false, viewBlueFirst_ = false;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveTex_ = 0, resolveDepth_ = 0;
    GLuint blurFbo_[2] = {0, 0}, blurTex_[2] = {0, 0}, blurDepth_ = 0;
    int blurW_ = 0, blurH_ = 0;
    int failedW_ = 0, failedH_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
