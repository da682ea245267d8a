// SPDX-License-Identifier: MIT
// An offscreen GL 3.3 core context for the interface's drawing tests: SDL's offscreen video
// driver, a hidden window and a framebuffer of the requested size, read back as RGBA pixels
// (row 0 at the bottom, like GL). PNGs are written for a person to look at, never compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

struct Pixel {
    int r, g, b, a;
};

class GlTestContext {
public:
    // Makes a context with a `width` x `height` colour target bound; Ok() tells whether it worked.
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool Ok() const { return ok_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(float r, float g, float b, float a = 1);
    // Reads the target back; call before Get or SavePng.
    void ReadBack();
    // Pixel at (x, y) from the bottom-left, as last read back.
    Pixel Get(int x, int y) const;
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Writes the last read-back as a PNG (top row first); returns false on failure.
    bool SavePng(const std::string& path) const;

private:
    int width_, height_;
    bool ok_ = false;
    void* window_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine::test
