// SPDX-License-Identifier: MIT
// Font loading and the distance-field glyph atlas, on stb_truetype (the one file of the program
// that compiles its implementation, kept static so no other part can clash with it). Glyph cells
// are packed in shelves with a zero gutter, so linear filtering never picks up a neighbour.
// stb_truetype trusts the file: FontTables checks it first, looks up the glyphs and the kerning
// itself, and stb is asked to draw only the glyphs FontTables proved whole.
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Excerpt.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/ui/FontTables.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

struct Font::Face {
    std::string data;
    FontTables tables;
    stbtt_fontinfo info{};
    float unitToEm = 0;  // font units to em
};

namespace {

constexpr int kGutter = 2;
// Large enough for any font with the game's character set (DejaVu Sans Bold is 700 KiB).
constexpr size_t kMaxFontBytes = 32u << 20;
// Distance-field work, in pixel-by-point steps, that one font may cost at load: a hundred times
// what the game's font needs, so a hostile file cannot stall start-up for minutes.
constexpr double kMaxRasterWork = 2.0e9;

// The characters the game can show: printable ASCII, Latin-1 and a few signs menus use.
std::vector<char32_t> CharacterSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.push_back(c);
    for (char32_t c = 160; c < 256; ++c) set.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                       0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0xFFFD})
        set.push_back(c);
    return set;
}

}  // namespace

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, const FontSettings& settings) {
    std::string bytes, why;
    if (!ReadFileBytes(path, kMaxFontBytes, bytes, why)) {
        Log::Error("Font file \"" + Printable(path) + "\" could not be read (it " + why +
                   "); text will not be drawn");
        return nullptr;
    }
    return FromBytes(std::move(bytes), path, settings);
}

std::unique_ptr<Font> Font::FromBytes(std::string bytes, const std::string& label,
                                      const FontSettings& settings) {
    const std::string name = "Font file \"" + Printable(label) + "\"";
    std::unique_ptr<Font> font(new Font());
    font->settings_ = settings;
    font->face_ = std::make_unique<Face>();
    Face& face = *font->face_;
    face.data = std::move(bytes);
    auto* data = reinterpret_cast<unsigned char*>(face.data.data());
    std::string why;
    if (!face.tables.Open(std::span<const uint8_t>(data, face.data.size()), why) ||
        !stbtt_InitFont(&face.info, data, 0)) {
        if (why.empty()) why = "is not a TrueType font";
        Log::Error(name + " " + why + "; text will not be drawn");
        return nullptr;
    }
    face.unitToEm = stbtt_ScaleForMappingEmToPixels(&face.info, 1.f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    font->ascent_ = ascent * face.unitToEm;
    font->descent_ = descent * face.unitToEm;
    font->lineGap_ = gap * face.unitToEm;

    const float em = settings.rasterEmPixels > 4 ? settings.rasterEmPixels : 48.f;
    const int spread = std::clamp(settings.spreadPixels, 1, 64);
    const float rasterScale = stbtt_ScaleForMappingEmToPixels(&face.info, em);
    font->fieldSpanEm_ = spread * 255.f / 128.f / em;
    font->paddingEm_ = spread / em;
    font->spread_ = spread;
    const int W = std::max(64, settings.atlasWidth), H = std::max(64, settings.atlasHeight);
    font->settings_.atlasWidth = W;
    font->settings_.atlasHeight = H;
    font->atlas_.assign(static_cast<size_t>(W) * H, 0);
    font->latinPresent_.assign(256, false);

    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool full = false;
    int damaged = 0, tooComplex = 0;
    double rasterWork = 0;
    for (char32_t cp : CharacterSet()) {
        int index = face.tables.GlyphIndex(cp);
        if (index < 0) {
            Log::Error(name + " has a damaged character map; text will not be drawn");
            return nullptr;
        }
        if (index >= face.tables.GlyphCount()) index = 0;  // names a glyph the font does not have
        if (index == 0 && cp != 0xFFFD) continue;          // the font has no such glyph
        const int points = face.tables.GlyphPoints(index);
        if (points < 0) {
            ++damaged;
            continue;
        }
        int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
        if (points > 0 && face.tables.GlyphBox(index, bx0, by0, bx1, by1)) {
            const double side = 2.0 * spread + 2;
            rasterWork +=
                ((bx1 - bx0) * rasterScale + side) * ((by1 - by0) * rasterScale + side) * points;
            if (rasterWork > kMaxRasterWork) {
                ++tooComplex;
                continue;
            }
        }
        Glyph g;
        g.index = index;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&face.info, index, &advance, &lsb);
        g.advance = advance * face.unitToEm;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetGlyphSDF(&face.info, rasterScale, index, spread, 128,
                                                  128.f / spread, &w, &h, &xoff, &yoff);
        if (bitmap && w > 0 && h > 0) {
            const bool fitsAtAll = w + 2 * kGutter <= W && h + 2 * kGutter <= H;
            if (fitsAtAll && shelfX + w + kGutter > W) {
                shelfX = 0;
                shelfY += shelfH;
                shelfH = 0;
            }
            if (!fitsAtAll || shelfY + h + kGutter > H) {
                full = true;
            } else {
                int x = shelfX + kGutter, y = shelfY + kGutter;
                for (int r = 0; r < h; ++r)  // the bitmap runs top down, the atlas bottom up
                    std::copy_n(bitmap + r * w, w,
                                &font->atlas_[static_cast<size_t>(y + h - 1 - r) * W + x]);
                shelfX += w + kGutter;
                shelfH = std::max(shelfH, h + kGutter);
                g.visible = true;
                g.x0 = xoff / em;
                g.x1 = (xoff + w) / em;
                g.y1 = -yoff / em;
                g.y0 = -(yoff + h) / em;
                g.u0 = float(x) / W;
                g.u1 = float(x + w) / W;
                g.v0 = float(y) / H;
                g.v1 = float(y + h) / H;
            }
        }
        if (bitmap) stbtt_FreeSDF(bitmap, nullptr);
        if (bitmap && !g.visible) continue;  // no room left: Find gives the fallback
        if (cp < 256) {
            font->latin_[cp] = g;
            font->latinPresent_[cp] = true;
        } else {
            font->others_[cp] = g;
        }
    }
    // Only as tall as the shelves the glyphs filled; the texture coordinates follow.
    const int used = std::clamp((shelfY + shelfH + kGutter + 3) / 4 * 4, 4, H);
    if (used < H) {
        const float scale = float(H) / float(used);
        auto rescale = [&](Glyph& g) {
            g.v0 *= scale;
            g.v1 *= scale;
        };
        for (int cp = 0; cp < 256; ++cp)
            if (font->latinPresent_[cp]) rescale(font->latin_[cp]);
        for (auto& [cp, g] : font->others_) rescale(g);
        font->settings_.atlasHeight = used;
        font->atlas_.resize(static_cast<size_t>(W) * used);
        font->atlas_.shrink_to_fit();
    }
    if (full) Log::Error(name + ": glyph atlas is full; some characters show as '?'");
    if (damaged > 0)
        Log::Error(name + ": " + std::to_string(damaged) +
                   " damaged glyphs are left out; they show as '?'");
    if (tooComplex > 0)
        Log::Error(name + ": " + std::to_string(tooComplex) +
                   " glyphs are left out, too complex to draw at start-up; they show as '?'");
    font->fallback_ = font->latinPresent_['?'] ? font->latin_['?'] : Glyph{};
    return font;
}

bool Font::Has(char32_t cp) const {
    if (cp < 256) return latinPresent_[cp];
    return others_.count(cp) != 0;
}

const Glyph& Font::Find(char32_t cp) const {
    if (cp < 256) return latinPresent_[cp] ? latin_[cp] : fallback_;
    auto it = others_.find(cp);
    return it != others_.end() ? it->second : fallback_;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
    return face_->tables.Kerning(left.index, right.index) * face_->unitToEm;
}

}  // namespace engine
