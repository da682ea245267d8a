// SPDX-License-Identifier: MIT
// The interface's geometry for one frame: quads of sprites and glyphs in screen pixels (y up),
// appended by the widgets in draw order through the emitters here. Every quad is of one kind
// (flat colour, sprite, glyph), each drawn by its own program; the mesh records runs of one kind
// with their screen bounds, from which UiBatches groups a screen into a few draw calls. Storage
// is kept between frames, so a steady screen does not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/RectMath.h"

namespace engine {

struct SpriteRegion;
struct TextLayoutResult;
class Font;

struct UiVertex {
    float x, y;  // screen pixels from the bottom-left
    float u, v;
    uint8_t color[4];    // RGBA; for glyphs the fill colour
    uint8_t outline[4];  // glyphs: outline colour (alpha 0 = none)
    uint8_t params[4];   // glyphs: [1] outline width; [2] edge softness; [0], [3] unused
};
static_assert(sizeof(UiVertex) == 28, "UiVertex is uploaded as is");

// What a quad's pixels need: its colour alone (the atlas texels under it are opaque white), one
// atlas texel, or the distance-field work of a glyph. A software rasteriser pays for every
// texture read and runs both sides of a branch, so each kind has its own program.
enum class QuadKind : uint8_t { Flat, Sprite, Glyph };
inline constexpr int kQuadKinds = 3;

// Consecutive quads of one kind from one emitter call, and the screen box around them.
struct UiRun {
    uint32_t firstQuad = 0, quadCount = 0;
    QuadKind kind = QuadKind::Sprite;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial the side it turns from.
enum class FillOrigin { Left, Right, Bottom, Top };

// How a text stands out from what is behind it.
struct TextEffects {
    float outlineWidth = 0;  // canvas units; up to about 0.2 of the font size
    Color outlineColor{0, 0, 0, 1};
    Color shadowColor{0, 0, 0, 0};  // alpha 0 = no shadow
    Vector2 shadowOffset{2, -3};    // canvas units (y up)
    float shadowSoftness = 0;       // canvas units of blur
};

class UiMesh {
public:
    void Clear() {
        vertices_.clear();
        runs_.clear();
    }
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    // In draw order; runs of nothing are not kept.
    const std::vector<UiRun>& Runs() const { return runs_; }
    size_t QuadCount() const { return vertices_.size() / 4; }
    void Reserve(size_t quads) {
        vertices_.reserve(quads * 4);
        runs_.reserve(quads / 4);
    }

    // A sprite's part over `local`, mapped by `toScreen`; a Flat quad's texture coordinates must
    // lie where the atlas is opaque white.
    void AddQuad(const Affine2& toScreen, const Rect& local, float u0, float v0, float u1, float v1,
                 Color c, QuadKind kind = QuadKind::Sprite);
    void AddSprite(const Affine2& toScreen, const Rect& local, const SpriteRegion& sprite, Color c);
    // Nine-slice: corners keep their size (all borders shrink by one factor when the rectangle is
    // smaller than two borders together); `borderScale` multiplies the border size (1 = as designed).
    // With `clip`, only the part of the slices inside it is drawn (a rounded progress bar filled
    // part way keeps its round start and a straight cut).
    void AddSliced(const Affine2& toScreen, const Rect& local, const SpriteRegion& sprite,
                   int atlasWidth, int atlasHeight, Color c, float borderScale = 1,
                   bool fillCenter = true, const Rect* clip = nullptr);
    // `amount` 0..1 of the sprite shown, cut along `method` from `origin`; Radial360 turns about
    // the centre from the middle of the origin side, clockwise when `clockwise`.
    void AddFilled(const Affine2& toScreen, const Rect& local, const SpriteRegion& sprite, Color c,
                   FillMethod method, FillOrigin origin, float amount, bool clockwise = true);
    // The part of `local` a straight fill of `amount` (0..1) from `origin` covers.
    static Rect FillRect(const Rect& local, FillMethod method, FillOrigin origin, float amount);
    // A laid-out text: shadow first, then the glyphs with their outline. `baseColor` colours glyphs
    // without markup colour; `alpha` multiplies every colour (group opacity).
    void AddText(const Affine2& toScreen, const TextLayoutResult& text, const Font& font,
                 float fontSize, Color baseColor, float alpha, const TextEffects& effects);

private:
    // The next quad is of `kind`; a new run starts when the kind changes or an emitter begins.
    void Begin(QuadKind kind);
    void PushQuad(const Affine2& toScreen, const Rect& local, float u0, float v0, float u1,
                  float v1, const uint8_t color[4], QuadKind kind);
    void Push(Vector2 p, float u, float v, const uint8_t color[4], const uint8_t outline[4],
              const uint8_t params[4]);
    void AddTriangle(const Affine2& toScreen, const Rect& local, const SpriteRegion& sprite,
                     Vector2 a, Vector2 b, Vector2 c, const uint8_t color[4], QuadKind kind);
    std::vector<UiVertex> vertices_;
    std::vector<UiRun> runs_;
    bool runOpen_ = false;  // the last run may take more quads
};

// 0..1 colour to bytes, clamped.
void ColorToBytes(Color c, uint8_t out[4]);

}  // namespace engine
