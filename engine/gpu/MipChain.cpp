// SPDX-License-Identifier: MIT
#include "engine/gpu/MipChain.h"

#include <algorithm>
#include <vector>

#include "engine/platform/GL.h"

namespace engine {

// Uploads level 0 as given, then halves the image on the CPU again and again, each result going to
// the GL and serving as source for the next. Sides round down but stop at 1: 5x3 gives 2x1, then
// 1x1. The unpack alignment ends at 4, whatever it was before.
void UploadMipmapped(int width, int height, int channels, const uint8_t* pixels, int maxLevel) {
    const GLenum format = channels == 1 ? GL_RED : channels == 2 ? GL_RG : GL_RGBA;
    const GLint internal = channels == 1 ? GL_R8 : channels == 2 ? GL_RG8 : GL_RGBA8;
    const size_t n = static_cast<size_t>(channels);
    // Rows are packed without padding; at alignment 4, a 3-texel R8 row would be read as 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    const uint8_t* above = pixels;
    std::vector<uint8_t> level1, below;
    int level = 0, w = width, h = height;
    while ((w > 1 || h > 1) && (maxLevel < 0 || level < maxLevel)) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.assign(static_cast<size_t>(nw) * nh * n, 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // The 2x2 block above (one row or column of it at an edge of odd size).
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                // The clamp matters once a side is 1: with h = 1 both rows are row 0, counted
                // twice.
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                const uint8_t* a = &above[(static_cast<size_t>(y0) * w + x0) * n];
                const uint8_t* b = &above[(static_cast<size_t>(y0) * w + x1) * n];
                const uint8_t* c = &above[(static_cast<size_t>(y1) * w + x0) * n];
                const uint8_t* d = &above[(static_cast<size_t>(y1) * w + x1) * n];
                uint8_t* o = &below[(static_cast<size_t>(y) * nw + x) * n];
                // Bytes sum as int, and the 2 rounds to nearest: 1, 2, 2, 2 give 9 / 4 = 2, not 1.
                for (size_t k = 0; k < n; ++k)
                    o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE,
                     below.data());
        // Level 0 is read where it lies; the levels made here take turns in two buffers.
        level1.swap(below);
        // Taken after the swap, so the next assign fills the other buffer, not the one being read.
        above = level1.data();
        w = nw;
        h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this, a chain cut short by maxLevel would be incomplete for mipmapped sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace engine
