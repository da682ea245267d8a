// SPDX-License-Identifier: MIT
#include "engine/render/StillView.h"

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

}  // namespace

StillView::~StillView() { Release(); }

void StillView::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    made_ = drawn_ = false;
}

bool StillView::Ensure(int width, int height, GLuint onto, bool blueFirst) {
    const bool same =
        width == width_ && height == height_ && onto == onto_ && blueFirst == blueFirst_;
    if (made_ && same) return true;
    if (failed_ && same) return false;
    Release();
    width_ = width;
    height_ = height;
    onto_ = onto;
    blueFirst_ = blueFirst;
    failed_ = true;

    glBindFramebuffer(GL_FRAMEBUFFER, onto);
    GLint depthBits = 0, stencilBits = 0;
    DepthAndStencilBits(depthBits, stencilBits);
    GLenum depthFormat = GL_NONE;
    if (depthBits == 24 && stencilBits == 8) depthFormat = GL_DEPTH24_STENCIL8;
    if (depthBits == 24 && stencilBits == 0) depthFormat = GL_DEPTH_COMPONENT24;
    if (depthBits == 16 && stencilBits == 0) depthFormat = GL_DEPTH_COMPONENT16;
    if (depthFormat == GL_NONE) {
        Log::Info("Renderer: no kept still view for a view of " + std::to_string(depthBits) +
                  "-bit depth and " + std::to_string(stencilBits) +
                  "-bit stencil; every frame is drawn whole");
        return false;
    }
    // Nothing keeps a stencil between frames, and a software rasteriser copies one pixel by
    // pixel (4 MB more held and a slower copy at 1280x720): only colour and depth are copied.
    copyBits_ = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

    // A texture, not a renderbuffer: only a texture can be given the view's byte order, which a
    // copy between the two keeps as bytes.
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    AllocateViewColor(width, height, blueFirst);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              stencilBits ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, onto);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: kept still view incomplete (status " + std::to_string(status) +
                   "); every frame is drawn whole");
        Release();
        return false;
    }
    made_ = true;
    failed_ = false;
    return true;
}

void StillView::CopyFrom(GLuint onto, GLbitfield only) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, onto);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, copyBits_ & only, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, onto);
}

void StillView::CopyOnto(GLuint onto, GLbitfield only) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, onto);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, copyBits_ & only, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, onto);
}

}  // namespace engine
