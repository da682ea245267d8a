// SPDX-License-Identifier: MIT
// The TrueType tables of a font file, read with a bounds check on every access. stb_truetype,
// which rasterises the glyphs, trusts each offset and count in the file: a truncated or damaged
// font would make it read outside the buffer, allocate without limit, recurse for ever through
// composite glyphs or stop on an assertion. Font::Load therefore opens the file here first, asks
// here for glyph indices and kerning, and hands stb only the glyphs proved whole here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

struct FontTableRange {
    uint32_t offset = 0, length = 0;
    explicit operator bool() const { return length != 0; }
};

class FontTables {
public:
    // The most outline points a glyph (with its components) may have; more is not a letter.
    static constexpr int kMaxGlyphPoints = 2000;
    // The largest glyph box, in em, either way; more would be a rasteriser's worth of memory.
    static constexpr int kMaxGlyphEm = 3;

    // Checks the header, the table directory and every table the outlines, metrics and the
    // character map need. False, with `why` saying what is wrong, when the font cannot be used.
    // The bytes must outlive this object.
    bool Open(std::span<const uint8_t> data, std::string& why);

    // The glyph the character map gives `codepoint` (0: none), found the way stb_truetype would
    // find it; -1 when that lookup would read outside the character map.
    int GlyphIndex(char32_t codepoint) const;
    // The glyph's outline points (its components' for a composite glyph, 0 for a blank one), or
    // -1 when the glyph is damaged: outside its table, malformed, too large or nested too deep.
    int GlyphPoints(int glyph) const;
    // The glyph's box in font units (false for a blank glyph).
    bool GlyphBox(int glyph, int& x0, int& y0, int& x1, int& y1) const;
    // Pair kerning in font units, from GPOS pair adjustments or else the kern table, as stb
    // would read them; 0 wherever the tables do not hold a readable value.
    int Kerning(int leftGlyph, int rightGlyph) const;

    int UnitsPerEm() const { return unitsPerEm_; }
    int GlyphCount() const { return numGlyphs_; }

private:
    uint32_t U8(uint64_t at) const;
    uint32_t U16(uint64_t at) const;
    int32_t S16(uint64_t at) const;
    uint32_t U32(uint64_t at) const;
    // True when [at, at + bytes) lies inside `range`; clears ok_ otherwise.
    bool Inside(FontTableRange range, uint64_t at, uint64_t bytes) const;
    bool CheckCharacterMap(std::string& why);
    bool GlyphBytes(int glyph, uint64_t& begin, uint64_t& end) const;
    // The largest |x| and |y| among a glyph's points, in font units, as stb_truetype will hold
    // them (16-bit values; a composite's after its components' placement).
    struct Extent {
        double x = 0, y = 0;
    };
    int SimpleGlyphPoints(uint64_t begin, uint64_t end, int contours, Extent& extent) const;
    int CompositeGlyphPoints(uint64_t begin, uint64_t end, int depth, Extent& extent) const;
    int Points(int glyph, int depth, Extent& extent) const;
    int GposKerning(int left, int right) const;
    int KernTableKerning(int left, int right) const;
    int CoverageIndex(uint64_t table, int glyph) const;
    int GlyphClass(uint64_t table, int glyph) const;

    std::span<const uint8_t> data_;
    // Each read below that would leave the file clears this; callers check it after a walk.
    mutable bool ok_ = true;
    FontTableRange cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, kern_, gpos_;
    uint64_t indexMap_ = 0;  // the character map subtable stb_truetype picks, absolute
    int unitsPerEm_ = 0, numGlyphs_ = 0, longMetrics_ = 0, locaFormat_ = 0;
};

}  // namespace engine
