// SPDX-License-Identifier: MIT
#include "engine/render/StillView.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ViewColor.h"

namespace engine {
namespace {

// The depth and stencil bits of the framebuffer object bound to GL_FRAMEBUFFER (0 where it has
// none).
void DepthAndStencilBits(GLint& depth, GLint& stencil) {
    depth = stencil = 0;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
}

// The strip grows by whole bands of rows, so a part that grows a little each frame does not
// remake it each frame.
constexpr int kStripBandRows = 32;
// However small the view, the strip may hold this many rows (a small view's few moving parts
// cover much of it).
constexpr int kLeastStripCap = 64;
// Nothing keeps a stencil between frames, and a software rasteriser copies one pixel by pixel
// (4 MB more held and a slower copy at 1280x720): only colour and depth are copied.
constexpr GLbitfield kCopyBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

int WholeBands(int rows, int most) {
    return std::min(most, (rows + kStripBandRows - 1) / kStripBandRows * kStripBandRows);
}

bool Complete(GLuint fbo, GLuint onto) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, onto);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("Renderer: the kept still view's strip " + std::to_string(fbo) +
               " is incomplete (status " + std::to_string(status) +
               "); every frame is drawn whole");
    return false;
}

}  // namespace

StillView::~StillView() { Release(); }

void StillView::ReleaseColor() {
    if (colorFbo_) glDeleteFramebuffers(1, &colorFbo_);
    if (color_) glDeleteTextures(1, &color_);
    colorFbo_ = color_ = 0;
    colorRows_ = 0;
}

void StillView::ReleaseDepth() {
    if (depthFbo_) glDeleteFramebuffers(1, &depthFbo_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    depthFbo_ = depth_ = 0;
    depthRows_ = 0;
}

void StillView::ReleaseStrip() {
    ReleaseColor();
    ReleaseDepth();
}

void StillView::Release() {
    ReleaseStrip();
    made_ = drawn_ = setAside_ = false;
}

bool StillView::Ensure(int width, int height, GLuint onto, bool blueFirst, uint32_t generation) {
    const bool same = width == width_ && height == height_ && onto == onto_ &&
                      blueFirst == blueFirst_ && generation == generation_;
    if (made_ && same) return true;
    if (failed_ && same) return false;
    Release();
    width_ = width;
    height_ = height;
    onto_ = onto;
    blueFirst_ = blueFirst;
    generation_ = generation;
    failed_ = true;

    glBindFramebuffer(GL_FRAMEBUFFER, onto);
    GLint depthBits = 0, stencilBits = 0;
    DepthAndStencilBits(depthBits, stencilBits);
    depthFormat_ = GL_NONE;
    if (depthBits == 24 && stencilBits == 8) depthFormat_ = GL_DEPTH24_STENCIL8;
    if (depthBits == 24 && stencilBits == 0) depthFormat_ = GL_DEPTH_COMPONENT24;
    if (depthBits == 16 && stencilBits == 0) depthFormat_ = GL_DEPTH_COMPONENT16;
    if (depthFormat_ == GL_NONE) {
        Log::Info("Renderer: no kept still view for a view of " + std::to_string(depthBits) +
                  "-bit depth and " + std::to_string(stencilBits) +
                  "-bit stencil; every frame is drawn whole");
        return false;
    }
    depthAttachment_ = stencilBits ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    made_ = true;
    failed_ = false;
    return true;
}

// Each of the two is made again, taller, only when it is too short.
bool StillView::EnsureStrip(int colorRows, int depthRows, GLuint onto) {
    bool ok = true;
    if (colorRows > colorRows_) {
        ReleaseColor();
        colorRows = WholeBands(colorRows, height_);
        // A texture, not a renderbuffer: only a texture can be given the view's byte order,
        // which a copy between the two keeps as bytes.
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        AllocateViewColor(width_, colorRows, blueFirst_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &colorFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        ok = Complete(colorFbo_, onto);
        colorRows_ = colorRows;
    }
    if (ok && depthRows > depthRows_) {
        ReleaseDepth();
        depthRows = WholeBands(depthRows, height_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, width_, depthRows);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &depthFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, depthFbo_);
        // No colour to draw into or read from (an older GL calls the framebuffer incomplete).
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment_, GL_RENDERBUFFER, depth_);
        ok = Complete(depthFbo_, onto);
        depthRows_ = depthRows;
    }
    if (!ok) {
        ReleaseStrip();
        made_ = false;
        failed_ = true;
    }
    return ok;
}

void StillView::Copy(GLuint onto, GLbitfield bits, bool intoStrip) const {
    for (GLbitfield kind : {GLbitfield{GL_COLOR_BUFFER_BIT}, GLbitfield{GL_DEPTH_BUFFER_BIT}}) {
        if (!(bits & kind)) continue;
        const bool depth = kind == GL_DEPTH_BUFFER_BIT;
        const GLuint strip = depth ? depthFbo_ : colorFbo_;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, intoStrip ? onto : strip);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoStrip ? strip : onto);
        for (int i = 0; i < moving_.PieceCount(); ++i) {
            const PixelRect& r = moving_.Piece(i);
            if (depth && !r.depth) continue;
            const int sx1 = r.stripX + r.Width(), sy1 = r.stripY + r.Height();
            if (intoStrip)
                glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.stripX, r.stripY, sx1, sy1, kind,
                                  GL_NEAREST);
            else
                glBlitFramebuffer(r.stripX, r.stripY, sx1, sy1, r.x0, r.y0, r.x1, r.y1, kind,
                                  GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, onto);
}

bool StillView::SetAside(GLuint onto, GLbitfield only) {
    setAside_ = false;
    if (!made_ || moving_.CoversAll()) return false;
    const int rows = moving_.Pack();
    if (rows > std::min(height_, std::max(height_ * kMostStripEighths / 8, kLeastStripCap)))
        return false;
    const bool small = rows * 2 <= colorRows_ && moving_.DepthRows() * 2 <= depthRows_ &&
                       colorRows_ > kStripBandRows;
    smallFrames_ = small ? smallFrames_ + 1 : 0;
    if (smallFrames_ >= kShrinkFrames) {
        ReleaseStrip();
        smallFrames_ = 0;
    }
    if (rows > 0) {
        if (!EnsureStrip(rows, moving_.DepthRows(), onto)) return false;
        Copy(onto, kCopyBits & only, true);
    }
    setAside_ = true;
    return true;
}

void StillView::PutBack(GLuint onto, GLbitfield only) {
    if (!setAside_) {
        drawn_ = false;
        return;
    }
    setAside_ = false;
    if (moving_.Count() > 0) Copy(onto, kCopyBits & only, false);
}

}  // namespace engine
