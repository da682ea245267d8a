// SPDX-License-Identifier: MIT
// Offscreen context for tests; see GlTestContext.h.
#include "tests/ui/GlTestContext.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/GL.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine::test {

// Makes a GL 3.3 core context on a hidden 16 x 16 window and draws into a renderbuffer of the
// requested size instead, so that window's size never matters. A failed step returns early and
// leaves ok_ false. ReadBack copies the target into pixels_, and Get and SavePng work from that
// copy alone, so anything drawn later stays unseen until the next ReadBack. An SDL_VIDEODRIVER
// already set in the environment wins over the offscreen one.
GlTestContext::GlTestContext(int width, int height) : width_(width), height_(height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w =
        SDL_CreateWindow("ui test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return;
    window_ = w;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return;
    context_ = c;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
}

// The framebuffer and renderbuffer go first, while their context still exists, then the context,
// then the window it was made on.
GlTestContext::~GlTestContext() {
    if (context_) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTestContext::Clear(float r, float g, float b, float a) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlTestContext::ReadBack() {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

Pixel GlTestContext::Get(int x, int y) const {
    // A point outside the target, or a call before the first ReadBack, gives transparent black, so
    // callers may scan boxes that hang over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool GlTestContext::SavePng(const std::string& path) const {
    if (pixels_.empty()) return false;
    std::vector<uint8_t> flipped(pixels_.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // Row 0 is the bottom in GL but the top in a PNG: at a height of 960, output row 0 comes from
    // row 959.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels_[(height_ - 1 - y) * row], row, &flipped[y * row]);
    return stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), int(row)) != 0;
}

}  // namespace engine::test
