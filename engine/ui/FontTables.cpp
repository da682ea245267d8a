// SPDX-License-Identifier: MIT
// Every read goes through U8/U16/U32, which check the file's bounds; each walk mirrors what
// stb_truetype will later read for the same glyph, so a glyph passed as sound here is one stb
// can read without leaving the buffer. Offsets are widened to 64 bits before any sum.
#include "engine/ui/FontTables.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Checks a TrueType file held in memory and answers glyph, outline and kerning lookups from it.
// Open has to succeed first: it records the table ranges, the glyph count and the character map
// that the lookups build on. A read past the end gives 0 and clears the shared ok_, so a walk can
// be judged once at its end; the public lookups set ok_ again on entry and turn a failure into -1,
// false or, for kerning, 0. Outlines are checked from Points, which hands over to the simple or
// the composite walk, and the composite walk calls Points again for its components.
constexpr uint32_t Tag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 |
           uint32_t(uint8_t(s[2])) << 8 | uint32_t(uint8_t(s[3]));
}

// Unpacks the high byte first, the order Tag packs in, so 0x676C7966 prints as 'glyf'.
std::string TagText(uint32_t tag) {
    std::string s = "'";
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((tag >> shift) & 0xff);
    return s + "'";
}

// Composite glyphs nest a few levels in real fonts; a deeper chain is a loop.
constexpr int kMaxComponentDepth = 8;

}  // namespace

// Returns 0 on failure, which is also a valid value, so the result means something only while ok_
// is true. ok_ is written even by const lookups: one object can serve one lookup at a time.
uint32_t FontTables::U8(uint64_t at) const {
    if (at >= data_.size()) {
        ok_ = false;
        return 0;
    }
    return data_[at];
}

uint32_t FontTables::U16(uint64_t at) const {
    // In a file of 100 bytes, 98 is the last position that passes.
    if (at + 2 > data_.size()) {
        ok_ = false;
        return 0;
    }
    return uint32_t(data_[at]) << 8 | data_[at + 1];
}

int32_t FontTables::S16(uint64_t at) const {
    // The 16-bit cast brings the sign back: 0xFFFE becomes -2, not 65534.
    return static_cast<int16_t>(static_cast<uint16_t>(U16(at)));
}

// The halves are checked separately, so a value cut in two by the file's end still clears ok_.
uint32_t FontTables::U32(uint64_t at) const { return U16(at) << 16 | U16(at + 2); }

// Tests a whole run against a table or a glyph, a tighter bound than the file's end that the
// readers use. A miss clears ok_ too, so the lookup fails even if the caller carries on. In a
// range at 100 of length 20, 12 bytes at 108 pass and 13 do not.
bool FontTables::Inside(FontTableRange range, uint64_t at, uint64_t bytes) const {
    const bool inside = at >= range.offset && at + bytes <= uint64_t(range.offset) + range.length;
    if (!inside) ok_ = false;
    return inside;
}

// Checks from the outside in: header, directory, table ranges, then the sizes the tables require
// of one another. A false return comes with a `why` that continues a sentence about the file, such
// as "is cut short".
bool FontTables::Open(std::span<const uint8_t> data, std::string& why) {
    // The span does not own the bytes; the caller keeps them alive and in place as long as lookups
    // are made.
    data_ = data;
    ok_ = true;
    if (data.size() < 12) {
        why = "is too short to be a font (" + std::to_string(data.size()) + " bytes)";
        return false;
    }
    const uint32_t version = U32(0);
    if (version == Tag("OTTO")) {
        why = "is an OpenType font with CFF outlines; only TrueType outlines can be drawn";
        return false;
    }
    if (version == Tag("ttcf")) {
        why = "is a font collection; give one font file";
        return false;
    }
    if (version != 0x00010000u && version != Tag("true")) {
        why = "is not a TrueType font";
        return false;
    }
    const uint32_t tables = U16(4);
    // Directory entries take 16 bytes after a 12-byte header, so ten tables need 172 bytes.
    if (12 + uint64_t(tables) * 16 > data.size()) {
        why = "is cut short: its table directory runs past the end of the file";
        return false;
    }
    // The minimum lengths cover the fixed fields read further down: the metric count at 34 in
    // 'hhea' ends at byte 36, and the glyph count at 4 in 'maxp' ends at byte 6.
    struct Wanted {
        uint32_t tag;
        FontTableRange* range;
        uint32_t minLength;  // 0: optional
    } wanted[] = {
        {Tag("cmap"), &cmap_, 4},  {Tag("head"), &head_, 54}, {Tag("hhea"), &hhea_, 36},
        {Tag("hmtx"), &hmtx_, 4},  {Tag("maxp"), &maxp_, 6},  {Tag("loca"), &loca_, 4},
        {Tag("glyf"), &glyf_, 10}, {Tag("kern"), &kern_, 0},  {Tag("GPOS"), &gpos_, 0},
    };
    // A range is cleared before its search, so a repeated Open does not keep the earlier file's
    // table. An optional table that is absent stays cleared, which is what Kerning tests.
    for (Wanted& w : wanted) {
        *w.range = {};
        // The first entry of a tag is the one stb_truetype uses.
        for (uint32_t i = 0; i < tables; ++i) {
            const uint64_t entry = 12 + uint64_t(i) * 16;
            if (U32(entry) != w.tag) continue;
            const uint32_t offset = U32(entry + 8), length = U32(entry + 12);
            // The sum is made in 64 bits because in 32 it could wrap: 0xFFFFFFF0 + 0x20 would come
            // out as 0x10 and pass.
            if (uint64_t(offset) + length > data.size()) {
                why = "is cut short or damaged: its " + TagText(w.tag) +
                      " table runs past the end of the file";
                return false;
            }
            *w.range = {offset, length};
            break;
        }
        if (w.minLength == 0) continue;
        if (!*w.range) {
            why = w.tag == Tag("glyf") || w.tag == Tag("loca")
                      ? "has no TrueType outlines (no " + TagText(w.tag) + " table)"
                      : "has no " + TagText(w.tag) + " table";
            return false;
        }
        if (w.range->length < w.minLength) {
            why = "has a damaged " + TagText(w.tag) + " table (" + std::to_string(w.range->length) +
                  " bytes)";
            return false;
        }
    }
    unitsPerEm_ = static_cast<int>(U16(head_.offset + 18));
    if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) {
        why = "gives " + std::to_string(unitsPerEm_) + " units per em (a font has 16 to 16384)";
        return false;
    }
    // Format 0 keeps offsets in two bytes and format 1 in four. GlyphBytes takes anything but 0 as
    // four, so other values have to stop here.
    locaFormat_ = S16(head_.offset + 50);
    if (locaFormat_ != 0 && locaFormat_ != 1) {
        why = "has an unknown glyph location format " + std::to_string(locaFormat_);
        return false;
    }
    numGlyphs_ = static_cast<int>(U16(maxp_.offset + 4));
    longMetrics_ = static_cast<int>(U16(hhea_.offset + 34));
    // Glyphs beyond the last full metric share its advance, so at least one full metric must
    // exist.
    if (numGlyphs_ < 1 || longMetrics_ < 1) {
        why = "has no glyphs or no glyph metrics";
        return false;
    }
    // A full metric takes 4 bytes and a glyph without one only a 2-byte side bearing: 100 glyphs
    // with 80 full metrics need 320 + 40 = 360 bytes.
    const uint64_t metricsBytes =
        4 * uint64_t(longMetrics_) + 2 * uint64_t(std::max(0, numGlyphs_ - longMetrics_));
    if (hmtx_.length < metricsBytes) {
        why = "has a 'hmtx' table too short for its " + std::to_string(numGlyphs_) + " glyphs";
        return false;
    }
    // There is one entry more than there are glyphs, because a glyph ends where the next begins;
    // GlyphBytes relies on it for the last glyph. 100 glyphs need 202 bytes in format 0 and 404 in
    // format 1.
    if (loca_.length < (uint64_t(numGlyphs_) + 1) * (locaFormat_ == 0 ? 2 : 4)) {
        why = "has a 'loca' table too short for its " + std::to_string(numGlyphs_) + " glyphs";
        return false;
    }
    return CheckCharacterMap(why);
}

// The subtable choice is stb_truetype's: the last Unicode record of the table wins.
bool FontTables::CheckCharacterMap(std::string& why) {
    const uint32_t records = U16(cmap_.offset + 2);
    if (!Inside(cmap_, cmap_.offset + 4, uint64_t(records) * 8)) {
        why = "has a damaged character map: its records run past the 'cmap' table";
        return false;
    }
    indexMap_ = 0;
    for (uint32_t i = 0; i < records; ++i) {
        const uint64_t record = cmap_.offset + 4 + uint64_t(i) * 8;
        const uint32_t platform = U16(record), encoding = U16(record + 2);
        // There is no break on a match: a (0, 3) record followed by a (3, 1) record leaves the
        // second one in indexMap_.
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
            indexMap_ = cmap_.offset + uint64_t(U32(record + 4));
    }
    if (indexMap_ == 0) {
        why = "has no Unicode character map";
        return false;
    }
    const uint32_t format = U16(indexMap_);
    // ok_ has to be tested beside the format, since a position past the file's end reads as 0, and
    // 0 is an accepted format.
    if (!ok_ || (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)) {
        why = ok_ ? "has a character map of format " + std::to_string(format) +
                        ", which cannot be read"
                  : "has a damaged character map: it points past the end of the file";
        return false;
    }
    return true;
}

// Gives 0 when the map has no glyph for the codepoint and -1 when a read left the file. The index
// comes from the file and may be at or above the glyph count, so callers compare it themselves.
int FontTables::GlyphIndex(char32_t codepoint) const {
    ok_ = true;
    const uint64_t map = indexMap_;
    const uint32_t cp = codepoint;
    int glyph = 0;
    switch (U16(map)) {
        case 0: {
            const uint32_t bytes = U16(map + 2);
            // `bytes` includes the 6-byte header: a subtable of 262 bytes covers codepoints 0 to
            // 255.
            if (cp + 6 < bytes) glyph = static_cast<int>(U8(map + 6 + cp));
            break;
        }
        case 6: {
            const uint32_t first = U16(map + 6), count = U16(map + 8);
            // One dense run of glyphs: with a first codepoint of 32, codepoint 65 reads entry 33.
            if (cp >= first && cp < first + count)
                glyph = static_cast<int>(U16(map + 10 + uint64_t(cp - first) * 2));
            break;
        }
        // Segments sorted by end code, held in parallel arrays: end codes, two bytes of padding,
        // start codes, deltas, range offsets. The padding is the extra 2 in the positions computed
        // below.
        case 4: {
            if (cp > 0xffff) break;
            const uint32_t segments = U16(map + 6) >> 1;
            // The header gives these in bytes; halving turns them into entries, and the positions
            // double them again.
            uint32_t searchRange = U16(map + 8) >> 1;
            uint32_t entrySelector = U16(map + 10);
            const uint32_t rangeShift = U16(map + 12) >> 1;
            const uint64_t endCount = map + 14;
            uint64_t search = endCount;
            // The search moves in powers of two taken from the header. With 10 segments,
            // rangeShift is 2 entries and the steps are 4, 2 and 1. Starting one entry early and
            // adding it back after the loop lands on the first segment whose end code is not below
            // the codepoint; the furthest it gets is 2 - 1 + 7 + 1 = 9, the last segment.
            if (cp >= U16(search + uint64_t(rangeShift) * 2)) search += uint64_t(rangeShift) * 2;
            search -= 2;
            // The step count comes from the file, so ok_ ends the loop at the first read outside
            // it.
            while (entrySelector && ok_) {
                searchRange >>= 1;
                if (cp > U16(search + uint64_t(searchRange) * 2))
                    search += uint64_t(searchRange) * 2;
                --entrySelector;
            }
            search += 2;
            const uint64_t item = ((search - endCount) >> 1) & 0xffff;
            const uint32_t start = U16(map + 14 + uint64_t(segments) * 2 + 2 + 2 * item);
            const uint32_t last = U16(endCount + 2 * item);
            // The search looked at end codes only; the codepoint may still lie in the gap before
            // this segment.
            if (cp < start || cp > last) break;
            const uint64_t rangeAt = map + 14 + uint64_t(segments) * 6 + 2 + 2 * item;
            const uint32_t rangeOffset = U16(rangeAt);
            // Without a range offset the glyph is the codepoint plus the delta, modulo 65536: 65
            // with a delta of -36 gives 29. Otherwise the offset counts bytes from its own
            // position in the file to the segment's first glyph index.
            if (rangeOffset == 0)
                glyph = static_cast<int>(
                    (cp + uint32_t(S16(map + 14 + uint64_t(segments) * 4 + 2 + 2 * item))) &
                    0xffff);
            else
                glyph = static_cast<int>(U16(rangeAt + rangeOffset + uint64_t(cp - start) * 2));
            break;
        }
        case 12:
        case 13: {
            const uint32_t groups = U32(map + 12);
            // The group count is a full 32-bit number, so the whole array is checked before the
            // search probes it. A miss clears ok_ and the result becomes -1.
            if (!Inside({0, static_cast<uint32_t>(data_.size())}, map + 16, uint64_t(groups) * 12))
                break;
            // The range is half open: `high` is one past the last candidate, and zero groups skip
            // the loop.
            int64_t low = 0, high = groups;
            while (low < high) {
                const int64_t mid = low + ((high - low) >> 1);
                const uint64_t group = map + 16 + uint64_t(mid) * 12;
                const uint32_t first = U32(group), last = U32(group + 4);
                if (cp < first) {
                    high = mid;
                } else if (cp > last) {
                    low = mid + 1;
                } else {
                    const uint32_t startGlyph = U32(group + 8);
                    // Format 12 counts up through a group, while 13 gives one glyph to the whole
                    // group. For codepoints 65 to 90 starting at glyph 36, codepoint 67 is glyph
                    // 38 in format 12 and 36 in format 13.
                    const uint64_t g =
                        U16(map) == 12 ? uint64_t(startGlyph) + cp - first : startGlyph;
                    glyph =
                        g > 0xffff ? numGlyphs_ : static_cast<int>(g);  // beyond any font: missing
                    break;
                }
            }
            break;
        }
        default: ok_ = false; break;
    }
    return ok_ ? glyph : -1;
}

// Turns a glyph number, already range-checked by the caller, into file positions from two
// neighbouring 'loca' entries. Format 0 stores half the offset, so 150 means byte 300 of 'glyf'.
// Equal positions are a blank glyph and succeed; an end before its begin fails.
bool FontTables::GlyphBytes(int glyph, uint64_t& begin, uint64_t& end) const {
    if (locaFormat_ == 0) {
        begin = uint64_t(U16(loca_.offset + uint64_t(glyph) * 2)) * 2;
        end = uint64_t(U16(loca_.offset + uint64_t(glyph) * 2 + 2)) * 2;
    } else {
        begin = U32(loca_.offset + uint64_t(glyph) * 4);
        end = U32(loca_.offset + uint64_t(glyph) * 4 + 4);
    }
    begin += glyf_.offset;
    end += glyf_.offset;
    return ok_ && begin <= end && Inside(glyf_, begin, end - begin);
}

// Walks the outline without building it and returns its point count, or -1 if it is refused.
// `extent` grows to the largest absolute x and y, which the composite walk needs to judge a
// placement.
int FontTables::SimpleGlyphPoints(uint64_t begin, uint64_t end, int contours,
                                  Extent& extent) const {
    const FontTableRange glyph{static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)};
    // The contour ends follow the 10-byte glyph header; the 2 extra bytes are the instruction
    // length read below.
    if (!Inside(glyph, begin + 10, uint64_t(contours) * 2 + 2)) return -1;
    // Contours end at strictly rising points; stb_truetype reads one point past a contour's
    // start when it starts off the curve, so a one-point contour is not accepted.
    int previousEnd = -1;
    for (int c = 0; c < contours; ++c) {
        const int contourEnd = static_cast<int>(U16(begin + 10 + uint64_t(c) * 2));
        // Starting from -1, ends of 3 and 7 are two contours of 4 points, while a first end of 0
        // differs by only 1 and is refused.
        if (contourEnd - previousEnd < 2) return -1;
        previousEnd = contourEnd;
    }
    const int points = previousEnd + 1;
    if (points > kMaxGlyphPoints) return -1;
    const uint64_t instructions = U16(begin + 10 + uint64_t(contours) * 2);
    const uint64_t flagsAt = begin + 12 + uint64_t(contours) * 2 + instructions;
    // The flags, run-length coded, then every x, then every y; each point's flags say how wide
    // its x and y are (one byte, two, or none: the same as the point before).
    auto walkFlags = [&](auto&& point) {
        // Returns the position after the last flag, or 0 if the flags leave the glyph. 0 cannot be
        // a real result, because flags lie behind the glyph's header.
        uint64_t at = flagsAt;
        uint32_t flags = 0, repeat = 0;
        for (int i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (!Inside(glyph, at, 1)) return uint64_t(0);
                flags = U8(at++);
                // Bit 8 announces a count of further points with the same flags: a count of 3
                // makes one flag byte serve 4 points.
                if (flags & 8) {
                    if (!Inside(glyph, at, 1)) return uint64_t(0);
                    repeat = U8(at++);
                }
            } else {
                --repeat;
            }
            point(flags);
        }
        return at;
    };
    // The first pass only adds up coordinate bytes, so the whole block is checked before the
    // second pass reads any of it.
    uint64_t xBytes = 0, yBytes = 0;
    const uint64_t xAt = walkFlags([&](uint32_t flags) {
        xBytes += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        yBytes += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
    });
    if (xAt == 0 || !Inside(glyph, xAt, xBytes + yBytes)) return -1;
    // The coordinates are deltas, summed in 32 bits and kept as 16, the way stb sums them.
    uint64_t xNext = xAt, yNext = xAt + xBytes;
    int32_t x = 0, y = 0;
    walkFlags([&](uint32_t flags) {
        // Bit 16 has two meanings. With a one-byte x it is the sign, set for positive; with bit 2
        // clear it says that x did not change and takes no bytes. Bits 4 and 32 do the same for y.
        if (flags & 2)
            x += (flags & 16) ? int32_t(U8(xNext++)) : -int32_t(U8(xNext++));
        else if (!(flags & 16)) {
            x += S16(xNext);
            xNext += 2;
        }
        if (flags & 4)
            y += (flags & 32) ? int32_t(U8(yNext++)) : -int32_t(U8(yNext++));
        else if (!(flags & 32)) {
            y += S16(yNext);
            yNext += 2;
        }
        // Measured from the points, because the box in the glyph's header is only a claim and does
        // not limit them.
        extent.x = std::max(extent.x, std::abs(double(static_cast<int16_t>(x))));
        extent.y = std::max(extent.y, std::abs(double(static_cast<int16_t>(y))));
    });
    return points;
}

// Walks the component records, gets the count and extent of each from Points, and works out how
// far the placed points can reach. One refused component refuses the whole glyph.
int FontTables::CompositeGlyphPoints(uint64_t begin, uint64_t end, int depth,
                                     Extent& extent) const {
    const FontTableRange glyph{static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)};
    uint64_t at = begin + 10;
    int points = 0;
    for (bool more = true; more;) {
        if (!Inside(glyph, at, 4)) return -1;
        const uint32_t flags = U16(at), component = U16(at + 2);
        at += 4;
        // Components placed by matching points are not supported by stb_truetype (it asserts).
        if (!(flags & 2)) return -1;
        // Two offsets, as words or bytes, then one, two or four 2-byte scale numbers: flags 1 and
        // 8 together make 4 + 2 = 6 bytes.
        uint64_t argumentBytes = (flags & 1) ? 4 : 2;
        if (flags & 8)
            argumentBytes += 2;
        else if (flags & 0x40)
            argumentBytes += 4;
        else if (flags & 0x80)
            argumentBytes += 8;
        if (!Inside(glyph, at, argumentBytes)) return -1;
        // The placement: an offset, then a scale, an x and a y scale, or a 2x2 matrix.
        double offsetX, offsetY;
        if (flags & 1) {
            offsetX = S16(at), offsetY = S16(at + 2);
            at += 4;
        } else {
            // The int8_t cast keeps the sign: 0xFF is an offset of -1.
            offsetX = static_cast<int8_t>(U8(at)), offsetY = static_cast<int8_t>(U8(at + 1));
            at += 2;
        }
        double a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y, y' = b x + d y
        // Scales are fixed point with 14 fraction bits: 0x4000 is 1 and 0xC000 is -1.
        auto scale = [&](uint64_t from) { return S16(from) / 16384.0; };
        if (flags & 8) {
            a = d = scale(at);
            at += 2;
        } else if (flags & 0x40) {
            a = scale(at), d = scale(at + 2);
            at += 4;
        } else if (flags & 0x80) {
            a = scale(at), b = scale(at + 2), c = scale(at + 4), d = scale(at + 6);
            at += 8;
        }
        Extent inner;
        // The growing depth is what ends a glyph that contains itself; Points refuses it past
        // kMaxComponentDepth.
        const int componentPoints = Points(static_cast<int>(component), depth + 1, inner);
        if (componentPoints < 0) return -1;
        // stb places each point at m (a x + c y + dx), n (b x + d y + dy), m and n the lengths of
        // the matrix's columns, and keeps the result as a 16-bit value: a placement that takes a
        // point past that range is no glyph (a little room is left for float rounding).
        const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
        // The offset is scaled as well: at half scale, an inner x of 1000 and an offset of 200
        // reach 0.5 * (500 + 200) = 350. Absolute values make this an upper bound whatever the
        // signs.
        const double reachX =
            m * (std::abs(a) * inner.x + std::abs(c) * inner.y + std::abs(offsetX));
        const double reachY =
            n * (std::abs(b) * inner.x + std::abs(d) * inner.y + std::abs(offsetY));
        constexpr double kLargestCoordinate = 32767 - 8;
        if (!(reachX <= kLargestCoordinate && reachY <= kLargestCoordinate)) return -1;
        extent.x = std::max(extent.x, reachX);
        extent.y = std::max(extent.y, reachY);
        points += componentPoints;
        // Tested after each component, so the sum stays within twice the limit and a long list
        // stops early.
        if (points > kMaxGlyphPoints) return -1;
        more = (flags & 0x20) != 0;
    }
    return points;
}

// Shared entry for whole glyphs and components, so both meet the same tests. 0 is a good result
// with nothing to draw; -1 is a refusal.
int FontTables::Points(int glyph, int depth, Extent& extent) const {
    if (glyph < 0 || glyph >= numGlyphs_ || depth > kMaxComponentDepth) return -1;
    uint64_t begin = 0, end = 0;
    if (!GlyphBytes(glyph, begin, end)) return -1;
    if (begin == end) return 0;  // a blank
    if (end - begin < 10) return -1;
    const int x0 = S16(begin + 2), y0 = S16(begin + 4), x1 = S16(begin + 6), y1 = S16(begin + 8);
    // stb_truetype sizes its bitmap from this box. A limit counted in em bounds that size alike
    // for fonts of 1000 or 2048 units.
    const int limit = kMaxGlyphEm * unitsPerEm_;
    if (x1 < x0 || y1 < y0 || x1 - x0 > limit || y1 - y0 > limit) return -1;
    const int contours = S16(begin);
    if (contours == 0) return 0;
    return contours > 0 ? SimpleGlyphPoints(begin, end, contours, extent)
                        : CompositeGlyphPoints(begin, end, depth, extent);
}

// The extent is dropped here, as it matters only inside composites. ok_ is still consulted,
// because zeros from failed reads can look like a valid outline.
int FontTables::GlyphPoints(int glyph) const {
    ok_ = true;
    Extent extent;
    const int points = Points(glyph, 0, extent);
    return ok_ ? points : -1;
}

// Gives the header's box in font units. A blank glyph has no header and returns false, leaving the
// outputs as they were.
bool FontTables::GlyphBox(int glyph, int& x0, int& y0, int& x1, int& y1) const {
    ok_ = true;
    uint64_t begin = 0, end = 0;
    if (glyph < 0 || glyph >= numGlyphs_ || !GlyphBytes(glyph, begin, end) || end - begin < 10)
        return false;
    x0 = S16(begin + 2);
    y0 = S16(begin + 4);
    x1 = S16(begin + 6);
    y1 = S16(begin + 8);
    return ok_;
}

// A GPOS table replaces 'kern' entirely: a pair it lacks gets 0 without a look at the other table.
// Damage also gives 0, so text is laid out unkerned. The result is in font units.
int FontTables::Kerning(int left, int right) const {
    ok_ = true;
    const int value = gpos_ ? GposKerning(left, right) : kern_ ? KernTableKerning(left, right) : 0;
    return ok_ ? value : 0;
}

// The first subtable of the kern table, when it is horizontal and of format 0: sorted pairs.
int FontTables::KernTableKerning(int left, int right) const {
    const uint64_t t = kern_.offset;
    if (U16(t + 2) < 1 || U16(t + 8) != 1) return 0;
    // One 32-bit key sorts like the file's pairs, by left glyph and then right: 3 and 5 make
    // 0x00030005.
    const uint32_t needle = uint32_t(left) << 16 | uint32_t(right);
    int64_t l = 0, r = int64_t(U16(t + 10)) - 1;
    while (l <= r && ok_) {
        const int64_t m = (l + r) >> 1;
        // Pairs start at 18, behind the table and subtable headers, and take 6 bytes: two glyph
        // indices and a value, so the first value is at 22.
        const uint32_t straw = U32(t + 18 + uint64_t(m) * 6);
        if (needle < straw)
            r = m - 1;
        else if (needle > straw)
            l = m + 1;
        else
            return S16(t + 22 + uint64_t(m) * 6);
    }
    return 0;
}

// Finds the glyph's position in the coverage list by binary search, or -1 if it is not covered.
// Format 1 pair tables use that position to pick the pair set.
int FontTables::CoverageIndex(uint64_t table, int glyph) const {
    const uint32_t format = U16(table);
    if (format != 1 && format != 2) return -1;
    const int64_t count = U16(table + 2);
    int64_t l = 0, r = count - 1;
    while (l <= r && ok_) {
        const int64_t m = (l + r) >> 1;
        if (format == 1) {
            const int id = static_cast<int>(U16(table + 4 + uint64_t(m) * 2));
            if (glyph < id)
                r = m - 1;
            else if (glyph > id)
                l = m + 1;
            else
                return static_cast<int>(m);
        } else {
            // A range carries the index of its first glyph: for glyphs 40 to 49 starting at index
            // 12, glyph 43 gets 15.
            const uint64_t range = table + 4 + uint64_t(m) * 6;
            const int first = static_cast<int>(U16(range)), last = static_cast<int>(U16(range + 2));
            if (glyph < first)
                r = m - 1;
            else if (glyph > last)
                l = m + 1;
            else
                return static_cast<int>(U16(range + 4)) + glyph - first;
        }
    }
    return -1;
}

// Class 0 is an ordinary answer that has its own row or column in the pair matrix; -1 is kept for
// an unknown format.
int FontTables::GlyphClass(uint64_t table, int glyph) const {
    const uint32_t format = U16(table);
    if (format == 1) {
        const int first = static_cast<int>(U16(table + 2)),
                  count = static_cast<int>(U16(table + 4));
        if (glyph >= first && glyph < first + count)
            return static_cast<int>(U16(table + 6 + uint64_t(glyph - first) * 2));
        return 0;
    }
    if (format != 2) return -1;
    int64_t l = 0, r = int64_t(U16(table + 2)) - 1;
    while (l <= r && ok_) {
        const int64_t m = (l + r) >> 1;
        const uint64_t range = table + 4 + uint64_t(m) * 6;
        const int first = static_cast<int>(U16(range)), last = static_cast<int>(U16(range + 2));
        if (glyph < first)
            r = m - 1;
        else if (glyph > last)
            l = m + 1;
        else
            return static_cast<int>(U16(range + 4));
    }
    return 0;  // glyphs without a class are in class 0
}

// Pair adjustment lookups (type 2) that move only the first glyph's advance, in both formats.
int FontTables::GposKerning(int left, int right) const {
    const uint64_t gpos = gpos_.offset;
    if (U16(gpos) != 1 || U16(gpos + 2) != 0) return 0;
    // Offsets count from the structure that holds them: lookups from the list, subtables from
    // their lookup, coverage and classes from the subtable.
    const uint64_t lookupList = gpos + U16(gpos + 8);
    const uint32_t lookups = U16(lookupList);
    for (uint32_t i = 0; i < lookups && ok_; ++i) {
        const uint64_t lookup = lookupList + U16(lookupList + 2 + uint64_t(i) * 2);
        if (U16(lookup) != 2) continue;
        const uint32_t subtables = U16(lookup + 4);
        for (uint32_t s = 0; s < subtables && ok_; ++s) {
            const uint64_t table = lookup + U16(lookup + 6 + uint64_t(s) * 2);
            const uint32_t format = U16(table);
            const int coverage = CoverageIndex(table + U16(table + 2), left);
            // An uncovered glyph is left to the next subtable. In format 1 a covered glyph whose
            // pair is missing moves on too, while format 2 always decides, if only with 0.
            if (coverage < 0) continue;
            if (format != 1 && format != 2) return 0;
            // The strides below, 4 bytes for a pair and 2 for a class value, hold only when the
            // first glyph has an advance and the second has nothing.
            if (U16(table + 4) != 4 || U16(table + 6) != 0) return 0;
            if (format == 1) {
                if (coverage >= static_cast<int>(U16(table + 8))) return 0;
                const uint64_t pairSet = table + U16(table + 10 + uint64_t(coverage) * 2);
                int64_t l = 0, r = int64_t(U16(pairSet)) - 1;
                while (l <= r && ok_) {
                    const int64_t m = (l + r) >> 1;
                    const uint64_t pair = pairSet + 2 + uint64_t(m) * 4;
                    const int second = static_cast<int>(U16(pair));
                    if (right < second)
                        r = m - 1;
                    else if (right > second)
                        l = m + 1;
                    else
                        return S16(pair + 2);
                }
            } else {
                const int leftClass = GlyphClass(table + U16(table + 8), left);
                const int rightClass = GlyphClass(table + U16(table + 10), right);
                const int leftClasses = static_cast<int>(U16(table + 12)),
                          rightClasses = static_cast<int>(U16(table + 14));
                // Both classes come from the file and index the matrix, so they are held to its
                // stated size.
                if (leftClass < 0 || leftClass >= leftClasses || rightClass < 0 ||
                    rightClass >= rightClasses)
                    return 0;
                // Rows are left classes and columns right ones: with 4 right classes, classes 2
                // and 3 read value 2 * 4 + 3 = 11, at byte 38.
                return S16(table + 16 + (uint64_t(leftClass) * rightClasses + rightClass) * 2);
            }
        }
    }
    return 0;
}

}  // namespace engine
