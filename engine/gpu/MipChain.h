// SPDX-License-Identifier: MIT
// Uploads an image with its mipmap levels made on the CPU, each level a 2x2 box filter of
// the one above. The GL's own glGenerateMipmap draws the levels with a blit program that a
// software rasteriser compiles the first time it is used, a tenth of a second that would fall
// on the first frame; a box filter is what that blit computes for these images anyway.
#pragma once

#include <cstdint>

namespace engine {

// Into the GL_TEXTURE_2D bound now: level 0 from `pixels` (rows as GL reads them, `channels`
// bytes a texel: 1 R8, 2 RG8, 4 RGBA8), then each smaller level down to `maxLevel` (-1: down to
// 1x1), and GL_TEXTURE_MAX_LEVEL to match.
void UploadMipmapped(int width, int height, int channels, const uint8_t* pixels, int maxLevel = -1);
inline void UploadRgbaMipmapped(int width, int height, const uint8_t* rgba, int maxLevel = -1) {
    UploadMipmapped(width, height, 4, rgba, maxLevel);
}

}  // namespace engine
