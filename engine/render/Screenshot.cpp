// SPDX-License-Identifier: MIT
#include "engine/render/Screenshot.h"

#include <cstring>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/platform/GL.h"

// Static, so another part of the program can bring its own copy of stb_image_write.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool ReadWindowPixels(int width, int height, WindowPixels& out) {
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    // An error left by earlier drawing is not this read's: say so, and clear it, so it can not
    // fail this screenshot and every one after. (A lost context repeats its error: stop at a few.)
    for (int i = 0; i < 8; ++i) {
        GLenum earlier = glGetError();
        if (earlier == GL_NO_ERROR) break;
        Log::Error("GL error " + std::to_string(earlier) +
                   " was left by earlier drawing (found before a screenshot)");
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Screenshot: reading the window failed (GL error " + std::to_string(err) + ")");
        return false;
    }
    // GL's rows run bottom to top; a picture's run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &out.rgba[y * row];
        uint8_t* b = &out.rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool WritePng(const std::string& path, const WindowPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        Log::Error("Screenshot: nothing to write to " + path);
        return false;
    }
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<size_t>(size));
    };
    std::string why;
    if (!stbi_write_png_to_func(append, &png, pixels.width, pixels.height, 4, pixels.rgba.data(),
                                pixels.width * 4)) {
        Log::Error("Screenshot: cannot encode " + path + " as PNG");
        return false;
    }
    if (!WriteFileBytes(path, png, why)) {
        Log::Error("Screenshot: cannot write " + path + " (" + why + ")");
        return false;
    }
    Log::Info("Screenshot: wrote " + path);
    return true;
}

bool SaveWindowScreenshot(const std::string& path, int width, int height) {
    WindowPixels pixels;
    return ReadWindowPixels(width, height, pixels) && WritePng(path, pixels);
}

}  // namespace engine
