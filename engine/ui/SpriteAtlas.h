// SPDX-License-Identifier: MIT
// The one texture every sprite of the interface is cut from, drawn at start from vector shapes
// (SpriteShapes.cpp) with antialiased coverage at a generous resolution. Every sprite is grey
// (widgets tint it), so a texel is two bytes, grey and alpha, and the atlas is only as tall as
// the shelves its cells fill. Regions are found by name when a widget's sprite is set, never per
// frame; UiRenderer uploads the pixels once, after which the system lets them go.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct SpriteRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels; row 0 is the bottom (v = 0)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates of the lower-left and upper-right
    // Nine-slice borders in atlas pixels: left, bottom, right, top; all 0 for sprites that only
    // stretch. A sliced image keeps its corners at border / pixelsPerUnit canvas units.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Atlas pixels per canvas unit when a sliced sprite draws its borders; usually 1 or 2.
    float pixelsPerUnit = 1;
    // The texels a draw of the centre cell (the whole region when it has no border) reads at
    // the atlas's own size or larger are all opaque white: such a quad needs only its colour.
    bool plainCentre = false;

    bool HasBorder() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

// What a shape gives for one point of its cell: its distance and its grey level.
struct ShapeSample {
    float distance;   // signed, in cell pixels: negative inside
    float lum = 1.f;  // 1 = white; the colour is grey so that tints still apply
};

struct ShapeDef {
    std::string name;
    int width = 0, height = 0;  // cell size in atlas pixels
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    float pixelsPerUnit = 1;
    // `p` in cell pixels from the cell's centre (y up); returns distance in cell pixels.
    ShapeSample (*sample)(Vector2 p, Vector2 halfSize) = nullptr;
    // Shapes with a soft edge (the drop shadow) give their own alpha in `lum`'s place.
    bool softAlpha = false;
};

class SpriteAtlas {
public:
    // Draws every region of `shapes` into one atlas `width` wide and at most `height` tall. A
    // shape that cannot be placed is logged and left out; the flat "White" region is always
    // present.
    static SpriteAtlas Build(const std::vector<ShapeDef>& shapes, int width = 1024,
                             int height = 1024);
    // The game's built-in shapes and icons (SpriteShapes.cpp).
    static SpriteAtlas BuildDefault();

    // The region of that name, or nullptr.
    const SpriteRegion* Find(std::string_view name) const;
    // A flat white region, for images without a sprite.
    const SpriteRegion& White() const { return regions_[whiteIndex_]; }
    const std::vector<SpriteRegion>& Regions() const { return regions_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Two bytes a texel, grey then straight alpha, rows bottom to top; empty once released.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Frees the pixels (once they are on the GPU); the regions stay.
    void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }

private:
    bool CentreIsPlain(const SpriteRegion& r) const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<SpriteRegion> regions_;
    size_t whiteIndex_ = 0;
};

// The built-in shape list (SpriteShapes.cpp).
std::vector<ShapeDef> DefaultShapes();

}  // namespace engine
