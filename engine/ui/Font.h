// SPDX-License-Identifier: MIT
// One typeface, loaded from a TrueType file and rasterised once, at load, into a signed-distance
// glyph atlas (one byte per texel, 0.5 on the outline), so text stays sharp at every size and can
// take an outline or a shadow in the shader. Metrics are kept in em units (1 = the font size) for
// TextLayout; UiRenderer uploads the atlas once. Glyphs are never rasterised per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
    float advance = 0;  // em units
    float x0 = 0, y0 = 0, x1 = 0,
          y1 = 0;  // the glyph's quad about the pen position, em units, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // its texture coordinates (v0 at y0)
    bool visible = false;                  // false for blanks
    int index = 0;                         // the font's glyph index (for kerning)
};

struct FontSettings {
    // Pixels per em of the distance field; glyphs are sharp to about four times this size.
    float rasterEmPixels = 48;
    // Distance field reach either side of the outline, in atlas pixels; bounds the thickest outline
    // and the softest shadow (about 0.2 em at the defaults).
    int spreadPixels = 10;
    int atlasWidth = 1024;
    int atlasHeight = 1024;
};

class Font {
public:
    // Loads and rasterises the font at `path`: ASCII, Latin-1 and a few typographic signs.
    // A missing, truncated or damaged file is logged and gives nullptr; damaged glyphs of an
    // otherwise sound file are left out (shown as the fallback) and logged.
    static std::unique_ptr<Font> Load(const std::string& path, const FontSettings& settings = {});
    // The same from the bytes of a font file; `label` names it in messages.
    static std::unique_ptr<Font> FromBytes(std::string bytes, const std::string& label,
                                           const FontSettings& settings = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph of `codepoint`, or the font's fallback ('?') when it has none.
    const Glyph& Find(char32_t codepoint) const;
    bool Has(char32_t codepoint) const;
    // Kerning between two glyphs, em units (negative draws them closer).
    float Kerning(const Glyph& left, const Glyph& right) const;

    float Ascent() const { return ascent_; }    // em units above the baseline
    float Descent() const { return descent_; }  // em units below it (negative)
    float LineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Distance-field units: how many em one step of 1.0 in the field's value spans.
    float FieldSpanEm() const { return fieldSpanEm_; }
    // The margin around each glyph's ink inside its quad, em units.
    float GlyphPaddingEm() const { return paddingEm_; }
    // The same in atlas texels: how far outside the outline the field falls from 0.5 to 0.
    int SpreadTexels() const { return spread_; }

    int AtlasWidth() const { return settings_.atlasWidth; }
    int AtlasHeight() const { return settings_.atlasHeight; }
    // One byte per texel, rows bottom to top; 128 on the outline, higher inside. As tall as the
    // glyphs need (at most FontSettings::atlasHeight); empty once released.
    const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
    // Frees the atlas pixels (once they are on the GPU); the glyphs' metrics stay.
    void ReleaseAtlasPixels() { std::vector<uint8_t>().swap(atlas_); }

private:
    Font() = default;
    struct Face;

    FontSettings settings_;
    std::unique_ptr<Face> face_;
    std::vector<uint8_t> atlas_;
    Glyph latin_[256];
    std::vector<bool> latinPresent_;
    std::unordered_map<char32_t, Glyph> others_;
    Glyph fallback_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, fieldSpanEm_ = 0, paddingEm_ = 0;
    int spread_ = 1;
};

}  // namespace engine
