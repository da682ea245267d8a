// SPDX-License-Identifier: MIT
// Damaged font files, made from the game's own font: each is refused with one message naming the
// file and what is wrong, or loads with only its damaged glyphs left out. None may read outside
// the file, allocate without limit, recurse for ever or stop on an assertion (the sanitizers
// watch every case).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// Font files are big-endian. The uint8_t casts stop a byte above 0x7f from being sign-extended:
// the bytes FF F0 read as 65520, not as a negative number.
uint32_t Be16(const std::string& f, size_t at) { return uint8_t(f[at]) << 8 | uint8_t(f[at + 1]); }
uint32_t Be32(const std::string& f, size_t at) { return Be16(f, at) << 16 | Be16(f, at + 2); }
// Overwrites two bytes in place with the low 16 bits of v, so the file keeps its size and its
// other offsets still hold.
void Put16(std::string& f, size_t at, uint32_t v) {
    f[at] = char(v >> 8);
    f[at + 1] = char(v);
}
void Put32(std::string& f, size_t at, uint32_t v) {
    Put16(f, at, v >> 16);
    Put16(f, at + 2, v & 0xffff);
}

// The table count is at byte 4 and the directory's 16-byte records start at byte 12, each with its
// table's offset 8 bytes in. The third record thus starts at 44 and has its offset at 52. A
// missing table fails the test but still returns 0.
size_t Table(const std::string& f, const char* tag) {
    for (uint32_t i = 0; i < Be16(f, 4); ++i)
        if (f.compare(12 + 16 * i, 4, tag) == 0) return Be32(f, 12 + 16 * i + 8);
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Start of a glyph's outline (the game's font keeps long glyph locations).
size_t GlyphAt(const std::string& f, int glyph) {
    // Long locations are 32-bit offsets from the start of glyf, so the entry of glyph 10 is 40
    // bytes into loca.
    return Table(f, "glyf") + Be32(f, Table(f, "loca") + 4 * glyph);
}

// The font is read and parsed once for the suite. Each case damages its own copy of original_;
// whole_ stays intact and tells which glyph index a letter has.
class DamagedFont : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        ASSERT_TRUE(ReadFileBytes(PLOVARN_TEST_FONT, 32u << 20, original_, why)) << why;
        whole_ = Font::FromBytes(original_, "whole.ttf").release();
        ASSERT_NE(whole_, nullptr);
    }
    static void TearDownTestSuite() { delete whole_; }
    static int GlyphOf(char32_t cp) { return whole_->Find(cp).index; }
    // The first Latin-1 letter drawn from other glyphs (an accented capital).
    static char32_t CompositeLetter() {
        // A glyph starts with its contour count as a signed 16-bit number, negative for a
        // composite, hence the cast. The result is 0 if no letter from 0xC0 to 0xFF is one.
        for (char32_t cp = 0xC0; cp < 0x100; ++cp)
            if (int16_t(Be16(original_, GlyphAt(original_, GlyphOf(cp)))) < 0) return cp;
        return 0;
    }

    static inline std::string original_;
    static inline Font* whole_ = nullptr;
};

TEST_F(DamagedFont, IsRefusedWithAMessageNamingTheFileAndTheDamage) {
    using Damage = std::function<void(std::string&)>;
    // Each row edits a copy of the file and names a part of the message it must cause. Offsets 18
    // and 50 in head are the units per em and the location format; 34 in hhea is the number of
    // full metrics. A directory of 65535 tables would need 12 + 16 * 65535 = 1048572 bytes.
    struct {
        const char* what;
        Damage damage;
        const char* message;
    } cases[] = {
        {"empty", [](std::string& f) { f.clear(); }, "is too short to be a font (0 bytes)"},
        {"words", [](std::string& f) { f = "this is not a font file, just some words"; },
         "is not a TrueType font"},
        {"cut after its directory", [](std::string& f) { f.resize(400); },
         "table runs past the end of the file"},
        {"cut in half", [](std::string& f) { f.resize(f.size() / 2); },
         "table runs past the end of the file"},
        {"directory longer than the file", [](std::string& f) { Put16(f, 4, 0xffff); },
         "its table directory runs past the end of the file"},
        {"CFF outlines", [](std::string& f) { f.replace(0, 4, "OTTO"); }, "only TrueType outlines"},
        {"a collection", [](std::string& f) { f.replace(0, 4, "ttcf"); }, "is a font collection"},
        {"one unit per em", [](std::string& f) { Put16(f, Table(f, "head") + 18, 1); },
         "gives 1 units per em"},
        {"unknown location format", [](std::string& f) { Put16(f, Table(f, "head") + 50, 7); },
         "unknown glyph location format 7"},
        {"metrics for 65535 glyphs",
         [](std::string& f) { Put16(f, Table(f, "hhea") + 34, 0xffff); }, "'hmtx' table too short"},
        {"character map far outside",
         [](std::string& f) {
             // Byte 2 of cmap counts its encoding records, which are 8 bytes each from byte 4 and
             // hold a subtable offset in their second half. All of them are changed, so no intact
             // map is left to fall back on.
             const size_t cmap = Table(f, "cmap");
             for (uint32_t i = 0; i < Be16(f, cmap + 2); ++i)
                 Put32(f, cmap + 4 + 8 * i + 4, 0x7ffffff0);
         },
         "has a damaged character map"},
        {"character map of a format stb_truetype stops on",
         [](std::string& f) {
             const size_t cmap = Table(f, "cmap");
             // Follows each record to its subtable, whose first two bytes are the format. Records
             // that share a subtable just write the same 2 again.
             for (uint32_t i = 0; i < Be16(f, cmap + 2); ++i)
                 Put16(f, cmap + Be32(f, cmap + 4 + 8 * i + 4), 2);
         },
         "has a character map of format 2, which cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, so that damage does not add up.
        std::string bytes = original_;
        c.damage(bytes);
        LogCapture log;
        EXPECT_EQ(Font::FromBytes(bytes, "fonts/damaged.ttf"), nullptr);
        // Fatal, because the first line is read right after it; a failure here also ends the test
        // for the remaining rows.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("KS Error: Font file \"fonts/damaged.ttf\" "),
                  std::string::npos)
            << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.message), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("text will not be drawn"), std::string::npos)
            << log.Lines()[0];
    }
}

TEST_F(DamagedFont, LosesOnlyItsDamagedGlyphs) {
    const char32_t composite = CompositeLetter();
    ASSERT_NE(composite, 0u);
    using Damage = std::function<void(std::string&)>;
    // A glyph's header is the contour count at 0, the bounding box at 2 to 9, and from 10 either
    // the contours' end points or, in a composite, the first component's flags and glyph index.
    struct {
        const char* what;
        char32_t lost;
        Damage damage;
    } cases[] = {
        {"'A' a whole line wide", 'A',
         [](std::string& f) {
             // The left edge becomes -32768 and the right edge 32767, a width of 65535 units.
             Put16(f, GlyphAt(f, GlyphOf('A')) + 2, 0x8000);
             Put16(f, GlyphAt(f, GlyphOf('A')) + 6, 0x7fff);
         }},
        {"'B' with 30,000 contours", 'B',
         [](std::string& f) { Put16(f, GlyphAt(f, GlyphOf('B')), 30000); }},
        {"'C' with a contour that runs backwards", 'C',
         [](std::string& f) { Put16(f, GlyphAt(f, GlyphOf('C')) + 10, 0xfff0); }},
        {"'D' with its points cut off", 'D',
         [](std::string& f) {
             const size_t g = GlyphAt(f, GlyphOf('D'));
             // The instruction length follows the end points, two bytes for each contour: with two
             // contours it is at 10 + 4 = 14. A length of 65535 pushes the points out of the
             // glyph's data.
             Put16(f, g + 10 + 2 * Be16(f, g), 0xffff);  // instructions as long as possible
         }},
        {"an accented letter made of itself", composite,
         [composite](std::string& f) {
             // The component's glyph index now names the letter itself, so following components
             // without a limit would never end.
             Put16(f, GlyphAt(f, GlyphOf(composite)) + 12, GlyphOf(composite));
         }},
        {"an accented letter placed by matching points", composite,
         [composite](std::string& f) {
             const size_t flags = GlyphAt(f, GlyphOf(composite)) + 10;
             // Flag 2 says that a component's two arguments are x and y offsets; without it they
             // are point numbers to match. The other flags stay as they were.
             Put16(f, flags, Be16(f, flags) & ~2u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = original_;
        c.damage(bytes);
        LogCapture log;
        auto font = Font::FromBytes(bytes, "fonts/damaged.ttf");
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->Has(c.lost));
        // 'Z' is touched by no row and shows that the rest of the font still works.
        EXPECT_TRUE(font->Has('Z'));
        // Letters drawn from the damaged one (an 'A' under its accents) go with it.
        EXPECT_EQ(log.Count("KS Error: Font file \"fonts/damaged.ttf\": "), 1);
        // However many letters are lost with the damaged one, they share a single message.
        EXPECT_EQ(log.Count(" damaged glyphs are left out; they show as '?'"), 1);
    }
}

TEST_F(DamagedFont, KerningFromDamagedTablesIsZeroNotARead) {
    const Glyph& a = whole_->Find('A');
    const Glyph& v = whole_->Find('V');
    // Without kerning in the whole font, the zeros expected below would prove nothing.
    ASSERT_LT(whole_->Kerning(a, v), 0.f) << "the whole font kerns A and V";
    std::string bytes = original_;
    const size_t gpos = Table(bytes, "GPOS");
    Put16(bytes, gpos + 8, 0xfff0);  // the lookup list, far past the table
    auto font = Font::FromBytes(bytes, "fonts/damaged.ttf");
    // Damage to the kerning must not cost the font itself.
    ASSERT_NE(font, nullptr);
    // The loops run over the whole array with its closing zero, so 8 by 8 = 64 pairs are tried,
    // among them a character that is no letter.
    for (char32_t l : U"AVTWY.o")
        for (char32_t r : U"AVTWY.o") EXPECT_EQ(font->Kerning(font->Find(l), font->Find(r)), 0.f);
}

TEST_F(DamagedFont, FilesThatAreNoFontFileAreNamed) {
    LogCapture log;
    // On Linux a folder can be opened like a file and fails only when it is read.
    const std::string folder = testing::TempDir();
    EXPECT_EQ(Font::Load(folder), nullptr);
    EXPECT_EQ(log.Count("could not be read (it is a folder, not a file); text will not be drawn"),
              1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The fuzzer's seed font, made by fuzz/make_seeds.py: a simple glyph, a composite one and a GPOS
// pair adjustment, each read through the checked tables.
TEST(SeedFont, ReadsItsOutlinesCompositeAndPairKerning) {
    std::string bytes, why;
    ASSERT_TRUE(
        ReadFileBytes(std::string(PLOVARN_SOURCE_DIR) + "/fuzz/corpus/font/two-glyphs-kerned.ttf",
                      1 << 20, bytes, why))
        << why;
    // Captured before loading, so a glyph left out as damaged would show up as an error here.
    LogCapture log;
    auto font = Font::FromBytes(bytes, "two-glyphs-kerned.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(log.Count("KS Error"), 0);
    EXPECT_TRUE(font->Has('A'));
    EXPECT_TRUE(font->Has('B'));
    EXPECT_TRUE(font->Find('B').visible);
    // Kerning depends on the order of the pair: A before B is tightened by 0.06, B before A has no
    // adjustment and gives 0.
    EXPECT_FLOAT_EQ(font->Kerning(font->Find('A'), font->Find('B')), -0.06f);
    EXPECT_FLOAT_EQ(font->Kerning(font->Find('B'), font->Find('A')), 0.f);
}

// A font the fuzzer made: its composite 'B' is placed so far out that the rasteriser's 16-bit
// points could not hold it (a float converted to a short out of range, which the sanitizers
// report). 'B' is left out and says so; 'A' still draws.
TEST(SeedFont, ACompositePlacedPast16BitsIsLeftOut) {
    std::string bytes, why;
    ASSERT_TRUE(ReadFileBytes(
        std::string(PLOVARN_SOURCE_DIR) + "/fuzz/corpus/font/composite-placed-past-16-bits.ttf",
        1 << 20, bytes, why))
        << why;
    LogCapture log;
    auto font = Font::FromBytes(bytes, "far.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->Find('A').visible);
    EXPECT_FALSE(font->Has('B'));
    EXPECT_EQ(log.Count("KS Error: Font file \"far.ttf\": 1 damaged glyphs are left out"), 1)
        << (log.Lines().empty() ? "" : log.Lines()[0]);
}

}  // namespace
}  // namespace engine
