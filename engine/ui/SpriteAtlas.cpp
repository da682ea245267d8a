// SPDX-License-Identifier: MIT
// Packs shape cells into shelves and fills each cell from its distance function. Coverage is
// the pixel's area inside the edge, estimated from the distance at the pixel's centre
// (clamp(0.5 - d)), which is exact for straight edges and close for curves at these sizes.
// Cells keep a transparent gutter so that mipmaps and linear filtering never bleed between them.
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kGutter = 8;  // transparent pixels around every cell: clean down to mip level 3

ShapeSample SolidWhite(Vector2, Vector2) { return {-1e6f, 1.f}; }

void FillCell(std::vector<uint8_t>& pixels, int atlasWidth, const ShapeDef& def, int cellX,
              int cellY) {
    Vector2 half{def.width * 0.5f, def.height * 0.5f};
    for (int j = 0; j < def.height; ++j) {
        for (int i = 0; i < def.width; ++i) {
            Vector2 p{i + 0.5f - half.x, j + 0.5f - half.y};
            ShapeSample s = def.sample(p, half);
            float alpha = def.softAlpha ? s.lum : std::clamp(0.5f - s.distance, 0.f, 1.f);
            float grey = def.softAlpha ? 1.f : std::clamp(s.lum, 0.f, 1.f);
            uint8_t* px = &pixels[(static_cast<size_t>(cellY + j) * atlasWidth + cellX + i) * 2];
            px[0] = static_cast<uint8_t>(std::lround(grey * 255.f));
            px[1] = static_cast<uint8_t>(std::lround(alpha * 255.f));
        }
    }
}

}  // namespace

SpriteAtlas SpriteAtlas::Build(const std::vector<ShapeDef>& shapesIn, int width, int height) {
    SpriteAtlas atlas;
    atlas.width_ = width;
    atlas.height_ = height;
    // Transparent white, so filtering at shape edges never darkens the rim.
    atlas.pixels_.assign(static_cast<size_t>(width) * height * 2, 0);
    for (size_t i = 0; i < atlas.pixels_.size(); i += 2) atlas.pixels_[i] = 255;

    std::vector<ShapeDef> shapes = shapesIn;
    ShapeDef white;
    white.name = "White";
    white.width = white.height = 8;
    white.sample = SolidWhite;
    shapes.insert(shapes.begin(), white);

    // Tallest first keeps the shelves tight.
    std::vector<size_t> order(shapes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return shapes[a].height > shapes[b].height; });

    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    for (size_t idx : order) {
        const ShapeDef& def = shapes[idx];
        if (def.width <= 0 || def.height <= 0 || !def.sample) {
            Log::Error("UI sprite \"" + def.name +
                       "\" has no size or no shape; left out of the atlas");
            continue;
        }
        int cellW = def.width + 2 * kGutter, cellH = def.height + 2 * kGutter;
        if (shelfX + cellW > width) {
            shelfX = 0;
            shelfY += shelfHeight;
            shelfHeight = 0;
        }
        if (cellW > width || shelfY + cellH > height) {
            Log::Error("UI sprite \"" + def.name + "\" does not fit in the " +
                       std::to_string(width) + "x" + std::to_string(height) + " atlas; left out");
            continue;
        }
        int x = shelfX + kGutter, y = shelfY + kGutter;
        FillCell(atlas.pixels_, width, def, x, y);
        shelfX += cellW;
        shelfHeight = std::max(shelfHeight, cellH);

        SpriteRegion r;
        r.name = def.name;
        r.x = x;
        r.y = y;
        r.width = def.width;
        r.height = def.height;
        r.borderLeft = def.borderLeft;
        r.borderBottom = def.borderBottom;
        r.borderRight = def.borderRight;
        r.borderTop = def.borderTop;
        r.pixelsPerUnit = def.pixelsPerUnit > 0 ? def.pixelsPerUnit : 1;
        if (def.name == "White") atlas.whiteIndex_ = atlas.regions_.size();
        atlas.regions_.push_back(std::move(r));
    }
    // Only as tall as the shelves filled (in whole steps of 8, so every mip level the gutters
    // cover keeps whole texels); the rows above are never drawn on.
    const int used = std::min(height, (shelfY + shelfHeight + 7) / 8 * 8);
    atlas.height_ = std::max(8, used);
    atlas.pixels_.resize(static_cast<size_t>(width) * atlas.height_ * 2);
    atlas.pixels_.shrink_to_fit();
    for (SpriteRegion& r : atlas.regions_) {
        const float w = float(width), h = float(atlas.height_);
        if (&r == &atlas.regions_[atlas.whiteIndex_]) {
            // Sample the middle of the block only, so filtering never reaches the gutter.
            r.u0 = r.u1 = (r.x + r.width * 0.5f) / w;
            r.v0 = r.v1 = (r.y + r.height * 0.5f) / h;
            continue;
        }
        r.u0 = r.x / w;
        r.v0 = r.y / h;
        r.u1 = (r.x + r.width) / w;
        r.v1 = (r.y + r.height) / h;
    }
    for (SpriteRegion& r : atlas.regions_) r.plainCentre = atlas.CentreIsPlain(r);
    return atlas;
}

bool SpriteAtlas::CentreIsPlain(const SpriteRegion& r) const {
    // The centre's texture coordinates in texels; a bilinear read at s touches the texels
    // floor(s - 0.5) and the one after.
    const float s0 = r.u0 * width_ + r.borderLeft, s1 = r.u1 * width_ - r.borderRight;
    const float t0 = r.v0 * height_ + r.borderBottom, t1 = r.v1 * height_ - r.borderTop;
    if (s1 < s0 || t1 < t0) return false;
    const int x0 = int(std::floor(s0 - 0.5f)), x1 = int(std::floor(s1 - 0.5f)) + 1;
    const int y0 = int(std::floor(t0 - 0.5f)), y1 = int(std::floor(t1 - 0.5f)) + 1;
    if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_) return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 2;
            if (pixels_[i] != 255 || pixels_[i + 1] != 255) return false;
        }
    return true;
}

SpriteAtlas SpriteAtlas::BuildDefault() { return Build(DefaultShapes()); }

const SpriteRegion* SpriteAtlas::Find(std::string_view name) const {
    for (const SpriteRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace engine
