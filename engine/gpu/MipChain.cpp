#include "engine/gpu/MipChain.h"

#include <algorithm>
#include <vector>

#include "engine/platform/GL.h"

namespace engine {

void UploadRgbaMipmapped(int width, int height, const uint8_t* rgba, int maxLevel) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<uint8_t> above(rgba, rgba + static_cast<size_t>(width) * height * 4), below;
    int level = 0, w = width, h = height;
    while ((w > 1 || h > 1) && (maxLevel < 0 || level < maxLevel)) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.assign(static_cast<size_t>(nw) * nh * 4, 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // The 2x2 block above (one row or column of it at an edge of odd size).
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                const uint8_t* a = &above[(static_cast<size_t>(y0) * w + x0) * 4];
                const uint8_t* b = &above[(static_cast<size_t>(y0) * w + x1) * 4];
                const uint8_t* c = &above[(static_cast<size_t>(y1) * w + x0) * 4];
                const uint8_t* d = &above[(static_cast<size_t>(y1) * w + x1) * 4];
                uint8_t* o = &below[(static_cast<size_t>(y) * nw + x) * 4];
                for (int k = 0; k < 4; ++k)
                    o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     below.data());
        above.swap(below);
        w = nw;
        h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace engine
