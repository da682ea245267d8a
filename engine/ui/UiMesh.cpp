// SPDX-License-Identifier: MIT
// Quad emitters: plain, nine-slice, filled (cut or radial) sprites and laid-out text. Every quad
// is four vertices in the order lower-left, lower-right, upper-right, upper-left; a triangle is
// a quad whose last two corners coincide, so one index pattern serves everything.
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

constexpr uint8_t kNoOutline[4] = {0, 0, 0, 0};
constexpr uint8_t kSpriteParams[4] = {0, 0, 0, 0};

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.f) * 255.f));
}

// A whole region drawn as one (plain or filled): flat only when it is all opaque white.
QuadKind KindOf(const SpriteRegion& s) {
    return s.plainCentre && !s.HasBorder() ? QuadKind::Flat : QuadKind::Sprite;
}

// The part of a glyph's quad that its distance field can colour. The field falls from 0.5 on
// the outline to 0 `spread` texels outside it, and the glyph program gives a pixel no alpha at
// all below 0.5 - (reach + smoothing); the padding beyond that is cut off, texture coordinates
// with it, so those pixels (blended as no change) are not shaded. `reach`: the outline's width
// and the softness, in field units; `m` places the quad on screen, where the smoothing is at most
// the field's slope per screen pixel along both axes.
LaidGlyph InkedPart(const LaidGlyph& g, const Font& font, const Affine2& m, float reach) {
    const float texelsX = (g.u1 - g.u0) * static_cast<float>(font.AtlasWidth());
    const float texelsY = (g.v1 - g.v0) * static_cast<float>(font.AtlasHeight());
    const float screenPerUnit = std::min(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (texelsX <= 0 || texelsY <= 0 || screenPerUnit <= 0) return g;
    const float unitsPerTexel = std::min((g.x1 - g.x0) / texelsX, (g.y1 - g.y0) / texelsY);
    const float spread = static_cast<float>(font.SpreadTexels());
    const float texelsPerPixel = 1.f / (unitsPerTexel * screenPerUnit);
    // The field's bytes change by 128 / spread a texel.
    const float slopePerTexel = 128.f / (spread * 255.f);
    const float smoothing = std::max(0.7f * 1.4143f * slopePerTexel * texelsPerPixel, 0.004f);
    // Two steps of 255 for the effects' bytes in the vertices; two texels of the level read (a
    // smaller glyph reads a coarser mip level) for the bilinear read and the glyph box's rounding.
    const float shown = reach + smoothing + 2.f / 255.f;
    const float blur = 2.f * std::max(1.f, texelsPerPixel);
    const float cut = spread - (spread * (0.5f + 255.f * shown) / 128.f + blur);
    if (cut <= 0) return g;
    LaidGlyph q = g;
    const float cutX = cut * (g.x1 - g.x0) / texelsX, cutY = cut * (g.y1 - g.y0) / texelsY;
    const float cutU = cut / static_cast<float>(font.AtlasWidth());
    const float cutV = cut / static_cast<float>(font.AtlasHeight());
    q.x0 += cutX;
    q.x1 -= cutX;
    q.y0 += cutY;
    q.y1 -= cutY;
    q.u0 += cutU;
    q.u1 -= cutU;
    q.v0 += cutV;
    q.v1 -= cutV;
    return q;
}

}  // namespace

void ColorToBytes(Color c, uint8_t out[4]) {
    out[0] = ToByte(c.r);
    out[1] = ToByte(c.g);
    out[2] = ToByte(c.b);
    out[3] = ToByte(c.a);
}

void UiMesh::Begin(QuadKind kind) {
    if (!runOpen_ || runs_.empty() || runs_.back().kind != kind) {
        UiRun run;
        run.firstQuad = static_cast<uint32_t>(vertices_.size() / 4);
        run.kind = kind;
        run.x0 = run.y0 = INFINITY;
        run.x1 = run.y1 = -INFINITY;
        runs_.push_back(run);
        runOpen_ = true;
    }
    ++runs_.back().quadCount;
}

void UiMesh::Push(Vector2 p, float u, float v, const uint8_t color[4], const uint8_t outline[4],
                  const uint8_t params[4]) {
    UiVertex vx;
    vx.x = p.x;
    vx.y = p.y;
    vx.u = u;
    vx.v = v;
    std::copy_n(color, 4, vx.color);
    std::copy_n(outline, 4, vx.outline);
    std::copy_n(params, 4, vx.params);
    vertices_.push_back(vx);
    UiRun& run = runs_.back();
    run.x0 = std::min(run.x0, p.x);
    run.y0 = std::min(run.y0, p.y);
    run.x1 = std::max(run.x1, p.x);
    run.y1 = std::max(run.y1, p.y);
}

void UiMesh::PushQuad(const Affine2& m, const Rect& r, float u0, float v0, float u1, float v1,
                      const uint8_t col[4], QuadKind kind) {
    Begin(kind);
    Push(m.Apply({r.x, r.y}), u0, v0, col, kNoOutline, kSpriteParams);
    Push(m.Apply({r.xMax(), r.y}), u1, v0, col, kNoOutline, kSpriteParams);
    Push(m.Apply({r.xMax(), r.yMax()}), u1, v1, col, kNoOutline, kSpriteParams);
    Push(m.Apply({r.x, r.yMax()}), u0, v1, col, kNoOutline, kSpriteParams);
}

void UiMesh::AddQuad(const Affine2& m, const Rect& r, float u0, float v0, float u1, float v1,
                     Color c, QuadKind kind) {
    runOpen_ = false;
    if (c.a <= 0 || r.width == 0 || r.height == 0) return;
    uint8_t col[4];
    ColorToBytes(c, col);
    PushQuad(m, r, u0, v0, u1, v1, col, kind);
}

void UiMesh::AddSprite(const Affine2& m, const Rect& r, const SpriteRegion& s, Color c) {
    AddQuad(m, r, s.u0, s.v0, s.u1, s.v1, c, KindOf(s));
}

void UiMesh::AddSliced(const Affine2& m, const Rect& r, const SpriteRegion& s, int atlasW,
                       int atlasH, Color c, float borderScale, bool fillCenter, const Rect* clip) {
    if (!s.HasBorder() && !clip) {
        AddSprite(m, r, s, c);
        return;
    }
    runOpen_ = false;
    if (c.a <= 0) return;
    uint8_t col[4];
    ColorToBytes(c, col);
    float unit = borderScale / s.pixelsPerUnit;  // canvas units per atlas pixel
    float l = s.borderLeft * unit, rt = s.borderRight * unit, b = s.borderBottom * unit,
          t = s.borderTop * unit;
    // Borders that do not fit all shrink by the same factor, so corners stay round (a pill's
    // ends stay half circles) instead of turning into quarter ellipses.
    float k = 1;
    if (l + rt > r.width && l + rt > 0) k = std::min(k, r.width / (l + rt));
    if (b + t > r.height && b + t > 0) k = std::min(k, r.height / (b + t));
    l *= k;
    rt *= k;
    b *= k;
    t *= k;
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    const float us[4] = {s.u0, s.u0 + s.borderLeft / atlasW, s.u1 - s.borderRight / atlasW, s.u1};
    const float vs[4] = {s.v0, s.v0 + s.borderBottom / atlasH, s.v1 - s.borderTop / atlasH, s.v1};
    // Screen pixels per canvas unit along each side of the rectangle.
    const float pxPerX = std::hypot(m.a, m.b), pxPerY = std::hypot(m.c, m.d);
    // The centre first: the cells never overlap, and a flat centre then stands apart from the
    // border cells, which draw as one run of sprites.
    constexpr int kCells[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1},
                                  {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const auto [i, j] : kCells) {
        const bool centre = i == 1 && j == 1;
        if (!fillCenter && centre) continue;
        Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        if (cell.width <= 0 || cell.height <= 0) continue;
        float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
        if (clip) {
            // Cut the cell to the clip, moving its texture coordinates in step.
            float x0 = std::max(cell.x, clip->x), x1 = std::min(cell.xMax(), clip->xMax());
            float y0 = std::max(cell.y, clip->y), y1 = std::min(cell.yMax(), clip->yMax());
            if (x1 <= x0 || y1 <= y0) continue;
            float du = (u1 - u0) / cell.width, dv = (v1 - v0) / cell.height;
            float nu0 = u0 + (x0 - cell.x) * du, nu1 = u0 + (x1 - cell.x) * du;
            float nv0 = v0 + (y0 - cell.y) * dv, nv1 = v0 + (y1 - cell.y) * dv;
            u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
            cell = {x0, y0, x1 - x0, y1 - y0};
        }
        // A plain white centre needs no texel where it is drawn at least at the atlas's
        // size: the one mip level read is then the first, white over the cell and a texel
        // around it.
        const bool flat = centre && s.plainCentre && (u1 - u0) * atlasW <= cell.width * pxPerX &&
                          (v1 - v0) * atlasH <= cell.height * pxPerY;
        PushQuad(m, cell, u0, v0, u1, v1, col, flat ? QuadKind::Flat : QuadKind::Sprite);
    }
}

void UiMesh::AddTriangle(const Affine2& m, const Rect& r, const SpriteRegion& s, Vector2 a,
                         Vector2 b, Vector2 c, const uint8_t col[4], QuadKind kind) {
    Begin(kind);
    auto uv = [&](Vector2 p, float& u, float& v) {
        u = s.u0 + (s.u1 - s.u0) * (p.x - r.x) / r.width;
        v = s.v0 + (s.v1 - s.v0) * (p.y - r.y) / r.height;
    };
    float u, v;
    uv(a, u, v);
    Push(m.Apply(a), u, v, col, kNoOutline, kSpriteParams);
    uv(b, u, v);
    Push(m.Apply(b), u, v, col, kNoOutline, kSpriteParams);
    uv(c, u, v);
    Push(m.Apply(c), u, v, col, kNoOutline, kSpriteParams);
    Push(m.Apply(c), u, v, col, kNoOutline, kSpriteParams);
}

Rect UiMesh::FillRect(const Rect& r, FillMethod method, FillOrigin origin, float amount) {
    amount = Mathf::Clamp01(std::isfinite(amount) ? amount : 0.f);
    Rect cut = r;
    if (method == FillMethod::Horizontal) {
        cut.width = r.width * amount;
        if (origin == FillOrigin::Right) cut.x = r.xMax() - cut.width;
    } else if (method == FillMethod::Vertical) {
        cut.height = r.height * amount;
        if (origin == FillOrigin::Top) cut.y = r.yMax() - cut.height;
    }
    return cut;
}

void UiMesh::AddFilled(const Affine2& m, const Rect& r, const SpriteRegion& s, Color c,
                       FillMethod method, FillOrigin origin, float amount, bool clockwise) {
    runOpen_ = false;
    amount = Mathf::Clamp01(std::isfinite(amount) ? amount : 0.f);
    if (amount <= 0 || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect cut = FillRect(r, method, origin, amount);
        float su = (s.u1 - s.u0) / r.width, sv = (s.v1 - s.v0) / r.height;
        AddQuad(m, cut, s.u0 + (cut.x - r.x) * su, s.v0 + (cut.y - r.y) * sv,
                s.u0 + (cut.xMax() - r.x) * su, s.v0 + (cut.yMax() - r.y) * sv, c, KindOf(s));
        return;
    }

    // Radial: a fan from the centre through the rectangle's boundary, from the start ray round
    // through every corner the sweep passes to the end ray.
    const float twoPi = 2.f * Mathf::PI;
    const float start = origin == FillOrigin::Top      ? Mathf::PI * 0.5f
                        : origin == FillOrigin::Bottom ? -Mathf::PI * 0.5f
                        : origin == FillOrigin::Left   ? Mathf::PI
                                                       : 0.f;
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * twoPi;
    const Vector2 centre = r.center();
    const Vector2 half{r.width * 0.5f, r.height * 0.5f};
    auto boundary = [&](float angle) {
        Vector2 d{std::cos(angle), std::sin(angle)};
        float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e9f;
        float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    struct Stop {
        float along;
        Vector2 p;
    };
    Stop stops[6];
    int count = 0;
    stops[count++] = {0.f, boundary(start)};
    const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    for (const Vector2& k : corners) {
        float a = std::atan2(k.y - centre.y, k.x - centre.x);
        float along = std::fmod(dir * (a - start) + 2.f * twoPi, twoPi);
        if (along > 1e-5f && along < sweep) stops[count++] = {along, k};
    }
    for (int i = 2; i < count; ++i)  // at most four corners: insertion sort by angle
        for (int j = i; j > 1 && stops[j].along < stops[j - 1].along; --j)
            std::swap(stops[j], stops[j - 1]);
    stops[count++] = {sweep, boundary(start + dir * sweep)};
    uint8_t col[4];
    ColorToBytes(c, col);
    for (int i = 0; i + 1 < count; ++i)
        AddTriangle(m, r, s, centre, stops[i].p, stops[i + 1].p, col, KindOf(s));
}

void UiMesh::AddText(const Affine2& m, const TextLayoutResult& text, const Font& font,
                     float fontSize, Color baseColor, float alpha, const TextEffects& fx) {
    runOpen_ = false;
    if (text.glyphs.empty() || fontSize <= 0 || alpha <= 0) return;
    // Effects are given in canvas units; the shader wants them in distance-field units, where
    // the outline sits at 0.5 and the field reaches 0.5 either side of it.
    float toField = 1.f / (fontSize * font.FieldSpanEm());
    float outline =
        fx.outlineColor.a > 0 ? Mathf::Clamp(fx.outlineWidth * toField, 0.f, 0.45f) : 0.f;
    float soft = Mathf::Clamp(fx.shadowSoftness * toField, 0.f, 0.5f);
    const uint8_t glyphParams[4] = {0, ToByte(outline / 0.5f), 0, 0};

    auto emit = [&](const LaidGlyph& laid, Vector2 offset, const uint8_t col[4],
                    const uint8_t out[4], const uint8_t params[4]) {
        const LaidGlyph g = InkedPart(laid, font, m, (params[1] + params[2]) / 255.f * 0.5f);
        Begin(QuadKind::Glyph);
        Push(m.Apply({g.x0 + offset.x, g.y0 + offset.y}), g.u0, g.v0, col, out, params);
        Push(m.Apply({g.x1 + offset.x, g.y0 + offset.y}), g.u1, g.v0, col, out, params);
        Push(m.Apply({g.x1 + offset.x, g.y1 + offset.y}), g.u1, g.v1, col, out, params);
        Push(m.Apply({g.x0 + offset.x, g.y1 + offset.y}), g.u0, g.v1, col, out, params);
    };

    if (fx.shadowColor.a > 0) {
        // The shadow takes the outlined shape's silhouette: same colour for fill and outline.
        uint8_t col[4];
        ColorToBytes(fx.shadowColor.WithAlpha(fx.shadowColor.a * alpha), col);
        const uint8_t params[4] = {0, ToByte(outline / 0.5f), ToByte(soft / 0.5f), 0};
        for (const LaidGlyph& g : text.glyphs) {
            uint8_t gc[4] = {col[0], col[1], col[2], col[3]};
            if (g.hasColor) gc[3] = ToByte(fx.shadowColor.a * alpha * g.color.a);
            emit(g, fx.shadowOffset, gc, gc, params);
        }
    }
    uint8_t out[4];
    ColorToBytes(fx.outlineColor.WithAlpha(fx.outlineColor.a * alpha), out);
    for (const LaidGlyph& g : text.glyphs) {
        Color c = g.hasColor ? g.color : baseColor;
        c.a *= alpha;
        uint8_t col[4];
        ColorToBytes(c, col);
        if (outline <= 0) {
            // No outline: give the rim the fill's own colour so edges never darken.
            const uint8_t none[4] = {col[0], col[1], col[2], 0};
            emit(g, {}, col, none, glyphParams);
        } else {
            emit(g, {}, col, out, glyphParams);
        }
    }
}

}  // namespace engine
