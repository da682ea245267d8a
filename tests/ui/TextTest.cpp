// SPDX-License-Identifier: MIT
// Text without a screen: colour markup and UTF-8 decoding, then layout with the real font
// (line breaks, word wrap, alignment, kerning, size) measured from the glyph quads it produces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace engine {
namespace {

// Checks two stages of text handling in turn. The first tests hand strings to ParseStyledText and
// inspect the StyledChar list it fills, where an entry holds a codepoint and an optional colour;
// this helper turns the codepoints back into UTF-8 so the list can be compared with plain text.
// The later tests share a fixture that loads one font for the whole suite, runs LayOutText through
// Lay and judges the result by line counts, glyph counts and quad positions. Ink edges and widths
// are read through Bounds, which strips the padding the quads carry.
std::string Plain(const std::vector<StyledChar>& chars) {
    std::string s;
    for (const StyledChar& c : chars) AppendUtf8(c.codepoint, s);
    return s;
}

TEST(TextMarkup, ColourSpansAndLiteralFallbacks) {
    const Color red = Color::Hex(0xFF2D2DFF);
    struct Row {
        const char* input;
        const char* plain;
        const char*
            coloured;  // one letter per character: '.' own colour, 'r' red, 'h' half-red, 'b' blue
    };
    // In the nested row b is blue, c red and d blue again, so a closing tag returns to the
    // enclosing colour, and only the second one clears it for e. A rejected opening tag leaves its
    // closing tag as text too, which is why the ZZZZZZ row expects all 24 characters back.
    const Row rows[] = {
        {"<color=#FF2D2DFF>Unknown Command!</color>", "Unknown Command!", "rrrrrrrrrrrrrrrr"},
        {"a<color=#FF2D2D>bc</color>d", "abcd", ".rr."},
        {"<color=#FF2D2D80>x</color>", "x", "h"},
        {"a<color=#0000FF>b<color=#FF2D2D>c</color>d</color>e", "abcde", ".brb."},
        {"<COLOR=#FF2D2D>x</COLOR>y", "xy", "r."},
        {"<color=blue>x</color>", "x", "b"},
        {"<color=\"#0000FF\">x</color>", "x", "b"},
        {"<color=#FF2D2D>open to the end", "open to the end", "rrrrrrrrrrrrrrr"},
        {"<color=#ZZZZZZ>x</color>", "<color=#ZZZZZZ>x</color>", "........................"},
        {"stray </color> tag", "stray </color> tag", ".................."},
        {"a < b > c", "a < b > c", "........."},
        {"<b>not ours</b>", "<b>not ours</b>", "..............."},
        {"unclosed <color=#FF0000", "unclosed <color=#FF0000", "......................."},
    };
    std::vector<StyledChar> out;
    for (const Row& row : rows) {
        ParseStyledText(row.input, true, out);
        EXPECT_EQ(Plain(out), row.plain) << row.input;
        // A mismatch must end the test here, because the loop below uses positions in out to index
        // the expected letters. One vector serves all rows, so the sizes agree only if a parse
        // replaces the earlier contents.
        ASSERT_EQ(out.size(), std::string(row.coloured).size()) << row.input;
        for (size_t i = 0; i < out.size(); ++i) {
            char want = row.coloured[i];
            if (want == '.') {
                EXPECT_FALSE(out[i].color.has_value()) << row.input << " at " << i;
                continue;
            }
            ASSERT_TRUE(out[i].color.has_value()) << row.input << " at " << i;
            Color c = *out[i].color;
            if (want == 'r') {
                EXPECT_EQ(c, red) << row.input;
            }
            if (want == 'h') {
                // The alpha byte 80 is 128 in decimal, so about 0.502 is expected; only alpha is
                // compared for this letter.
                EXPECT_NEAR(c.a, 128 / 255.f, 1e-6f) << row.input;
            }
            if (want == 'b') {
                EXPECT_EQ(c, Color(0, 0, 1, 1)) << row.input;
            }
        }
    }
    ParseStyledText("<color=#FF2D2D>x</color>", false, out);
    EXPECT_EQ(Plain(out), "<color=#FF2D2D>x</color>") << "markup off reads tags as text";
}

TEST(TextMarkup, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<StyledChar> out;
    // The literal is split because a hex escape takes as many hex digits as follow, and the b
    // would otherwise be read as part of \xA9.
    ParseStyledText(
        "a\xC3\xA9"
        "b",
        true, out);  // é
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].codepoint, U'\u00E9');
    const char* broken[] = {"\xFF",     "\xC3",         "\xE2\x82",
                            "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const char* s : broken) {
        // The x and y frame the bad bytes to show that decoding picks up again afterwards: a lead
        // byte without its continuation must not swallow the y.
        ParseStyledText(std::string("x") + s + "y", true, out);
        // Three is the least possible: x, one replacement, y. How many replacements a broken
        // sequence gives is left open, so the loop below checks whatever lies between the ends.
        ASSERT_GE(out.size(), 3u) << "input is never lost";
        EXPECT_EQ(out.front().codepoint, U'x');
        EXPECT_EQ(out.back().codepoint, U'y');
        for (size_t i = 1; i + 1 < out.size(); ++i) EXPECT_EQ(out[i].codepoint, char32_t(0xFFFD));
    }
}

// The font is loaded once and held in a static raw pointer, since the suite-level hooks are
// static; the suite owns it from release() until TearDownTestSuite deletes it.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = Font::Load(PLOVARN_TEST_FONT).release(); }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests and helpers can
    // dereference font_ without checking it.
    void SetUp() override {
        ASSERT_NE(font_, nullptr) << "the build copies the font to " << PLOVARN_TEST_FONT;
    }

    TextLayoutResult Lay(const std::string& text, TextLayoutSettings s, Rect rect) {
        TextLayoutResult r;
        LayOutText(*font_, text, s, rect, r);
        return r;
    }
    // The ink's bounds: glyph quads less the distance field's margin.
    static Rect Bounds(const TextLayoutResult& r, float fontSize) {
        float pad = font_->GlyphPaddingEm() * fontSize;
        // The starting values are inverted so that the first glyph replaces all four. With no
        // glyphs they survive and give a negative width and height, so callers need a layout that
        // drew something.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const LaidGlyph& g : r.glyphs) {
            x0 = std::min(x0, g.x0 + pad);
            y0 = std::min(y0, g.y0 + pad);
            x1 = std::max(x1, g.x1 - pad);
            y1 = std::max(y1, g.y1 - pad);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static inline Font* font_ = nullptr;
};

TEST_F(TextLayoutTest, LineBreaksAndWordWrap) {
    TextLayoutSettings s;
    s.fontSize = 40;
    s.alignment = TextAnchor::UpperLeft;
    Rect wide{0, 0, 2000, 400};
    EXPECT_EQ(Lay("ONE", s, wide).lineCount, 1);
    EXPECT_EQ(Lay("ONE\nTWO", s, wide).lineCount, 2);
    EXPECT_EQ(Lay("ONE\n\nTWO", s, wide).lineCount, 3);
    EXPECT_EQ(Lay("ONE\n", s, wide).lineCount, 2) << "a closing line break starts an empty line";
    EXPECT_EQ(Lay("", s, wide).glyphs.size(), 0u);

    // Blanks draw nothing; every other character one quad.
    EXPECT_EQ(Lay("A B  C", s, wide).glyphs.size(), 3u);

    Rect narrow{0, 0, 260, 400};
    TextLayoutResult wrapped = Lay("ARE YOU SURE YOU WANT TO QUIT THE GAME?", s, narrow);
    EXPECT_GE(wrapped.lineCount, 3);
    // The words hold 3+3+4+3+4+2+4+3+5 = 31 characters with the question mark; the blanks add no
    // quads.
    EXPECT_EQ(wrapped.glyphs.size(), 31u) << "wrapping loses no letters";
    EXPECT_LE(Bounds(wrapped, 40).xMax(), narrow.width + 2) << "every line fits the width";
    // Words stay whole: the first line ends after a complete word.
    TextLayoutResult firstTwo = Lay("ARE YOU", s, narrow);
    EXPECT_EQ(firstTwo.lineCount, 1);

    s.wrap = false;
    // With wrapping off only a line break in the text starts a new line, however far the run
    // passes the rect.
    EXPECT_EQ(Lay("ARE YOU SURE YOU WANT TO QUIT THE GAME?", s, narrow).lineCount, 1);

    s.wrap = true;
    TextLayoutResult longWord = Lay("ABCDEFGHIJKLMNOPQRSTUVWXYZ", s, Rect{0, 0, 200, 400});
    EXPECT_GT(longWord.lineCount, 1) << "a word wider than the line breaks inside";
    EXPECT_EQ(longWord.glyphs.size(), 26u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    // The rect starts away from the origin and is centred on (0, 0), so a layout that ignored
    // rect.x or rect.y would miss the edge rows.
    const Rect rect{-200, -100, 400, 200};
    struct Row {
        TextAnchor anchor;
        int h, v;  // -1 low edge, 0 centre, 1 high edge
    };
    const Row rows[] = {
        {TextAnchor::UpperLeft, -1, 1},   {TextAnchor::UpperCenter, 0, 1},
        {TextAnchor::UpperRight, 1, 1},   {TextAnchor::MiddleLeft, -1, 0},
        {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, 1, 0},
        {TextAnchor::LowerLeft, -1, -1},  {TextAnchor::LowerCenter, 0, -1},
        {TextAnchor::LowerRight, 1, -1},
    };
    TextLayoutSettings s;
    s.fontSize = 40;
    for (const Row& row : rows) {
        s.alignment = row.anchor;
        TextLayoutResult r = Lay("HOLE", s, rect);
        Rect b = Bounds(r, 40);
        const float slack = 6;  // side bearings and the space above capitals
        if (row.h < 0) {
            EXPECT_NEAR(b.x, rect.x, slack) << int(row.anchor);
        }
        if (row.h == 0) {
            EXPECT_NEAR(b.center().x, rect.center().x, slack) << int(row.anchor);
        }
        if (row.h > 0) {
            EXPECT_NEAR(b.xMax(), rect.xMax(), slack) << int(row.anchor);
        }
        if (row.v > 0) {
            // Vertical limits scale with the font size, here 40 * 0.35 = 14 units. Together with
            // the containment checks at the end of the loop, the gap at the top must lie between
            // -1 and 14.
            EXPECT_LT(rect.yMax() - b.yMax(), 40 * 0.35f) << int(row.anchor);
        }
        if (row.v == 0) {
            EXPECT_NEAR(b.center().y, rect.center().y, 40 * 0.15f) << int(row.anchor);
        }
        if (row.v < 0) {
            EXPECT_LT(b.y - rect.y, 40 * 0.35f) << int(row.anchor);
        }
        EXPECT_GE(b.y, rect.y - 1) << int(row.anchor);
        EXPECT_LE(b.yMax(), rect.yMax() + 1) << int(row.anchor);
    }

    // Centred lines centre one by one.
    s.alignment = TextAnchor::MiddleCenter;
    TextLayoutResult two = Lay("W\nWWWWW", s, rect);
    ASSERT_EQ(two.glyphs.size(), 6u);
    // Glyph 0 is the lone W of the first line. If only the block were centred, it would sit at the
    // left end of the five below, about two letters off the middle. The padding is equal on both
    // sides, so it cancels out of this midpoint.
    float firstLineMid = (two.glyphs[0].x0 + two.glyphs[0].x1) * 0.5f;
    EXPECT_NEAR(firstLineMid, rect.center().x, 3);
}

TEST_F(TextLayoutTest, KerningAndSizeScaleTheRun) {
    TextLayoutSettings s;
    s.fontSize = 100;
    s.alignment = TextAnchor::LowerLeft;
    s.wrap = false;
    Rect rect{0, 0, 5000, 500};
    const Glyph& a = font_->Find('A');
    const Glyph& v = font_->Find('V');
    EXPECT_LT(font_->Kerning(a, v), 0) << "the font pairs AV tighter";
    TextLayoutResult av = Lay("AV", s, rect);
    ASSERT_EQ(av.glyphs.size(), 2u);
    // Glyph metrics are in units of the font size, so taking away v.x0 * 100 turns the quad's left
    // edge back into the pen position. The run starts at x = 0, which leaves A's advance plus the
    // kerning.
    float vStart = av.glyphs[1].x0 - v.x0 * 100;
    EXPECT_NEAR(vStart, (a.advance + font_->Kerning(a, v)) * 100, 1e-2f);

    // This run is laid out at size 100 before the size drops to 50, so twice the width of half
    // must match it to within one unit.
    TextLayoutResult small = Lay("PUTT", s, rect);
    s.fontSize = 50;
    TextLayoutResult half = Lay("PUTT", s, rect);
    EXPECT_NEAR(Bounds(half, 50).width * 2, Bounds(small, 100).width, 1.0f);

    s.fontSize = 0;
    EXPECT_TRUE(Lay("PUTT", s, rect).glyphs.empty()) << "size 0 draws nothing";
}

TEST_F(TextLayoutTest, MarkupColoursTheEnclosedGlyphsOnly) {
    TextLayoutSettings s;
    s.fontSize = 30;
    TextLayoutResult r = Lay("OK <color=#FF2D2DFF>NO</color> OK", s, Rect{0, 0, 600, 100});
    // The two blanks draw nothing, so glyphs 2 and 3 are N and O. The count must hold before the
    // loop indexes six glyphs.
    ASSERT_EQ(r.glyphs.size(), 6u);
    const bool coloured[] = {false, false, true, true, false, false};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r.glyphs[i].hasColor, coloured[i]) << i;
    EXPECT_EQ(r.glyphs[2].color, Color::Hex(0xFF2D2DFF));
}

TEST_F(TextLayoutTest, UnknownCharactersFallBackAndBadFontsAreReported) {
    TextLayoutSettings s;
    TextLayoutResult r =
        Lay("\xE4\xB8\xAD", s, Rect{0, 0, 400, 100});  // a CJK character the font lacks
    // Three UTF-8 bytes make one character and therefore one quad.
    EXPECT_EQ(r.glyphs.size(), 1u) << "shown as the fallback, not dropped";

    // The capture has to exist before the failing loads, so that their messages are counted.
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(log.Count("KS Error: Font file \"/nonexistent/font.ttf\" could not be read"), 1);
    std::string junk = std::string(PLOVARN_TEST_OUTPUT) + "/not-a-font.ttf";
    // The file is closed before Font::Load opens it, which flushes the text to disk. Being
    // readable, it must fail on its content and give a different message from the missing path
    // above.
    if (FILE* f = std::fopen(junk.c_str(), "wb")) {
        std::fputs("this is not a font file, just some words", f);
        std::fclose(f);
    }
    EXPECT_EQ(Font::Load(junk), nullptr);
    EXPECT_EQ(log.Count("is not a TrueType font"), 1);
}

}  // namespace
}  // namespace engine
