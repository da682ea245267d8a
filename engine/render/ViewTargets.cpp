// SPDX-License-Identifier: MIT
#include "engine/render/ViewTargets.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ViewColor.h"

namespace engine {
namespace {

// `blueFirst`: for the view that is only ever copied onto the window (ViewColor.h); the
// textures a view is resolved or blurred into are sampled, and stay red first.
GLuint MakeColorTexture(int w, int h, bool blueFirst = false) {
    // Returns the new texture still bound to GL_TEXTURE_2D; the caller owns it and unbinds it.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    AllocateViewColor(w, h, blueFirst);
    // GL's default minifying filter reads mipmaps; with only level 0 present, the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so that filtering near a border does not mix in pixels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Tests whichever framebuffer is bound at the moment, so the caller binds the one it means first;
// `what` only names it in the log.
bool Complete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("Renderer: ") + what + " framebuffer incomplete (status " +
               std::to_string(status) + ")");
    return false;
}

}  // namespace

// Deleting GL objects needs their context current, so the targets must go before the context does.
ViewTargets::~ViewTargets() { Release(); }

// Handles are zeroed after deletion, so calling this again does nothing. The asked sample count,
// the failed size and the generation are kept, because Ensure compares against them after a
// release.
void ViewTargets::Release() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveTex_) glDeleteTextures(1, &resolveTex_);
    if (resolveDepth_) glDeleteRenderbuffers(1, &resolveDepth_);
    ReleaseBlur();
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveTex_ = resolveDepth_ = 0;
    width_ = height_ = samples_ = 0;
    made_ = false;
}

// Also forgets an earlier blur failure, so targets of a new size get a fresh try.
void ViewTargets::ReleaseBlur() {
    if (blurDepth_) glDeleteRenderbuffers(1, &blurDepth_);
    for (int i = 0; i < 2; ++i) {
        if (blurFbo_[i]) glDeleteFramebuffers(1, &blurFbo_[i]);
        if (blurTex_[i]) glDeleteTextures(1, &blurTex_[i]);
        blurFbo_[i] = blurTex_[i] = 0;
    }
    blurDepth_ = 0;
    blurW_ = blurH_ = 0;
    blurFailed_ = false;
}

// Requests are compared with the sample count asked for, not the one obtained: asking for 8 where
// the GL gives 4 would otherwise rebuild the targets on every call.
bool ViewTargets::Ensure(int width, int height, int samples) {
    // A minimised window may report 0 x 0, and a framebuffer attachment without area is
    // incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && samples == askedSamples_ && made_) return true;
    // A size that failed once fails again; do not rebuild (and log) every frame.
    if (width == failedW_ && height == failedH_ && samples == askedSamples_) return false;
    Release();
    // Raised for each attempt, failed ones included, since the old contents are gone either way.
    ++generation_;
    askedSamples_ = samples;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asked 8 with a maximum of 4 gives 4; asked 1 gives 0, which selects the single-sample path
    // below.
    samples_ = std::min(samples, static_cast<int>(maxSamples));
    if (samples_ < 2) samples_ = 0;
    width_ = width;
    height_ = height;

    bool ok = true;
    if (samples_) {
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        // Depth uses the same sample count as colour; a framebuffer with mixed counts is
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                         height);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        resolveTex_ = MakeColorTexture(width, height);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);
        // Making the resolve framebuffer changed the binding, and Complete looks at the bound one.
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        if (!Complete("multisampled view")) {
            // Fall back to a single-sample view.
            glDeleteFramebuffers(1, &msaaFbo_);
            glDeleteRenderbuffers(1, &msaaColor_);
            glDeleteRenderbuffers(1, &msaaDepth_);
            glDeleteFramebuffers(1, &resolveFbo_);
            glDeleteTextures(1, &resolveTex_);
            // SceneFramebuffer and Resolve take a non-zero msaaFbo_ to mean multisampling, so the
            // deleted handles must not linger. With samples_ at 0 the single-sample block below
            // then runs.
            msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveTex_ = 0;
            samples_ = 0;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
            ok = Complete("resolved view") && ok;
        }
    }

    // A separate test rather than an else, because the failed multisampled path arrives here as
    // well.
    if (!samples_) {
        // The one place the blue-first wish is used; a changed wish therefore waits until the
        // targets are remade.
        resolveTex_ = MakeColorTexture(width, height, viewBlueFirst_);
        glGenRenderbuffers(1, &resolveDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  resolveDepth_);
        ok = Complete("view") && ok;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        // Release zeroes width_ and height_, so the failed size is noted from the locals. With
        // askedSamples_ it stops the next identical request early.
        Release();
        failedW_ = width;
        failedH_ = height;
    } else {
        failedW_ = failedH_ = 0;
        made_ = true;
    }
    return ok;
}

// The first framebuffer's handle doubles as the sign that the blur is made. Ensure must have
// succeeded before, as the size derives from the view's.
bool ViewTargets::EnsureBlur() {
    if (blurFbo_[0]) return true;
    if (!made_ || blurFailed_) return false;
    // Half size, rounded down but at least 1: a 1281 x 721 view gives 640 x 360.
    blurW_ = std::max(1, width_ / 2);
    blurH_ = std::max(1, height_ / 2);
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        blurTex_[i] = MakeColorTexture(blurW_, blurH_);
        glGenFramebuffers(1, &blurFbo_[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, blurFbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, blurTex_[i], 0);
        // Only the first target has the 3D view drawn into it, so the second needs no depth.
        if (i == 0) {
            glGenRenderbuffers(1, &blurDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, blurDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, blurW_, blurH_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      blurDepth_);
        }
        // Complete stands first, so the second target is still checked and logged when the first
        // has failed.
        ok = Complete("blur") && ok;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        // ReleaseBlur clears blurFailed_, so the flag must be set after it.
        ReleaseBlur();
        blurFailed_ = true;  // said once; the view is drawn sharp
    }
    return ok;
}

// Without MSAA the view was drawn straight into the resolve texture, so there is nothing to copy.
// Otherwise the read and draw bindings are left on different framebuffers, and the caller binds
// what it needs next.
void ViewTargets::Resolve() const {
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Both rectangles are the same, as a multisampled blit may not scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

// Needs a window of the targets' size, since the blit names the same width and height on both
// sides. The source's y runs from height_ down to 0: at height 720, window row 0 comes from row
// 719 of the view.
void ViewTargets::CopyOwnViewOntoWindow() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The view was drawn upside down (RenderDevice::FlipsView): turned over again here, its
    // rows lie in memory as the window's do, top first, and the copy moves them as they are.
    glBlitFramebuffer(0, height_, width_, 0, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
