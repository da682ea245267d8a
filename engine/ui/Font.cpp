// Font loading and the distance-field glyph atlas, on stb_truetype (the one file of the program
// that compiles its implementation, kept static so no other part can clash with it). Glyph cells
// are packed in shelves with a zero gutter, so linear filtering never picks up a neighbour.
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitToEm = 0;  // font units to em
};

namespace {

constexpr int kGutter = 2;

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

// The characters the game can show: printable ASCII, Latin-1 and a few signs menus use.
std::vector<char32_t> CharacterSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.push_back(c);
    for (char32_t c = 160; c < 256; ++c) set.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122,
                       0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0xFFFD})
        set.push_back(c);
    return set;
}

}  // namespace

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, const FontSettings& settings) {
    std::unique_ptr<Font> font(new Font());
    font->settings_ = settings;
    font->face_ = std::make_unique<Face>();
    Face& face = *font->face_;
    if (!ReadFile(path, face.data) || face.data.empty()) {
        Log::Error("Font file \"" + path + "\" could not be read; text will not be drawn");
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
        Log::Error("Font file \"" + path + "\" is not a TrueType font; text will not be drawn");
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
    const int W = std::max(64, settings.atlasWidth), H = std::max(64, settings.atlasHeight);
    font->settings_.atlasWidth = W;
    font->settings_.atlasHeight = H;
    font->atlas_.assign(static_cast<size_t>(W) * H, 0);
    font->latinPresent_.assign(256, false);

    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool full = false;
    for (char32_t cp : CharacterSet()) {
        int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp));
        if (index == 0 && cp != 0xFFFD) continue;  // the font has no such glyph
        Glyph g;
        g.index = index;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&face.info, index, &advance, &lsb);
        g.advance = advance * face.unitToEm;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetGlyphSDF(&face.info, rasterScale, index, spread, 128,
                                                  128.f / spread, &w, &h, &xoff, &yoff);
        if (bitmap && w > 0 && h > 0) {
            if (shelfX + w + kGutter > W) {
                shelfX = 0;
                shelfY += shelfH;
                shelfH = 0;
            }
            if (shelfY + h + kGutter > H) {
                full = true;
            } else {
                int x = shelfX + kGutter, y = shelfY + kGutter;
                for (int r = 0; r < h; ++r)  // the bitmap runs top down, the atlas bottom up
                    std::copy_n(bitmap + r * w, w, &font->atlas_[static_cast<size_t>(y + h - 1 - r) * W + x]);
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
    if (full) Log::Error("Font \"" + path + "\": glyph atlas is full; some characters show as '?'");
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
    return stbtt_GetGlyphKernAdvance(&face_->info, left.index, right.index) * face_->unitToEm;
}

}  // namespace engine
