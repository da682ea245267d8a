// The interface's geometry for one frame: quads of sprites and glyphs in screen pixels (y up),
// appended by the widgets in draw order through the emitters here. Sprites and glyphs share one
// vertex format and shader, so UiRenderer draws a whole screen in one call; storage is kept
// between frames, so a steady screen does not allocate.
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
    uint8_t params[4];   // [0] 0 = sprite, 255 = glyph; [1] outline width; [2] edge softness
};
static_assert(sizeof(UiVertex) == 28, "UiVertex is uploaded as is");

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
    void Clear() { vertices_.clear(); }
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    size_t QuadCount() const { return vertices_.size() / 4; }
    void Reserve(size_t quads) { vertices_.reserve(quads * 4); }

    // A sprite (or flat colour with the atlas's white region) over `local`, mapped by `toScreen`.
    void AddQuad(const Affine2& toScreen, const Rect& local, float u0, float v0, float u1, float v1,
                 Color c);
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
    void Push(Vector2 p, float u, float v, const uint8_t color[4], const uint8_t outline[4],
              const uint8_t params[4]);
    void AddTriangle(const Affine2& toScreen, const Rect& local, const SpriteRegion& sprite,
                     Vector2 a, Vector2 b, Vector2 c, const uint8_t color[4]);
    std::vector<UiVertex> vertices_;
};

// 0..1 colour to bytes, clamped.
void ColorToBytes(Color c, uint8_t out[4]);

}  // namespace engine
