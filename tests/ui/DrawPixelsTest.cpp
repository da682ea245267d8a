// SPDX-License-Identifier: MIT
// What the interface draws, read back from an offscreen GL context: colour markup colours only
// its words, sliced panels keep round corners, fills cut where they should, outlines darken the
// rim, a glyph's quad is cut no further than it colours, a screen of cards goes out in a few draw
// calls however many cards, and quads of different kinds keep their painter's order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/GL.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"
#include "tests/ui/GlTestContext.h"

namespace engine {
namespace {

using test::GlTestContext;
using test::Pixel;

// Each test has its own context, font, atlas, renderer and mesh. It adds quads to mesh_, calls
// Draw, then looks at single pixels with Get. Canvas units and pixels are the same here, with y
// growing upward from the bottom edge.
class DrawPixels : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // context or a font.
    void SetUp() override {
        gl_ = std::make_unique<GlTestContext>(kW, kH);
        ASSERT_TRUE(gl_->Ok()) << "no offscreen GL 3.3 context";
        font_ = Font::Load(PLOVARN_TEST_FONT);
        ASSERT_NE(font_, nullptr);
        atlas_ = SpriteAtlas::BuildDefault();
        ASSERT_TRUE(renderer_.Init(atlas_, font_.get()));
        gl_->Clear(0.1f, 0.1f, 0.1f);
    }
    // Does not itself empty the mesh or the frame; a test that goes on to an unrelated scene calls
    // both Clears first.
    void Draw() {
        renderer_.Draw(mesh_, kW, kH);
        gl_->ReadBack();
    }
    void Save(const char* name) {
        gl_->SavePng(std::string(PLOVARN_TEST_OUTPUT) + "/" + name + ".png");
    }

    static constexpr int kW = 640, kH = 360;
    // Declared first and so destroyed last: the renderer and the font go while the context still
    // exists.
    std::unique_ptr<GlTestContext> gl_;
    std::unique_ptr<Font> font_;
    SpriteAtlas atlas_;
    UiRenderer renderer_;
    UiMesh mesh_;
};

// The limits keep blended pixels out of both groups. The markup's FF2D2D is (255, 45, 45) and
// counts as red; half way between it and white lies (255, 150, 150), which is neither red nor
// white.
bool IsRed(Pixel p) { return p.r > 200 && p.g < 110 && p.b < 110; }
bool IsWhite(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

TEST_F(DrawPixels, ColourMarkupDrawsTheEnclosedWordsInThatColour) {
    TextLayoutSettings s;
    s.fontSize = 64;
    s.alignment = TextAnchor::MiddleCenter;
    Rect rect{0, 0, float(kW), float(kH)};
    TextLayoutResult layout;
    LayOutText(*font_, "OK <color=#FF2D2DFF>BAD</color> OK", s, rect, layout);
    mesh_.AddText(Affine2::Identity(), layout, *font_, s.fontSize, Color(1, 1, 1, 1), 1,
                  TextEffects{});
    Draw();
    Save("markup");

    // The spaces give no glyphs, so the three words make 2 + 3 + 2 = 7, and indices 2 to 4 are the
    // letters of BAD. Their outer edges bound the columns in which red is allowed.
    ASSERT_EQ(layout.glyphs.size(), 7u);
    float redFrom = layout.glyphs[2].x0, redTo = layout.glyphs[4].x1;
    int red = 0, white = 0, redOutside = 0, whiteInside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Pixel p = gl_->Get(x, y);
            bool inside = x >= redFrom && x <= redTo;
            // Colour and side pick one of four counters. The two wrong combinations must be
            // exactly zero, so a single stray pixel fails the test; background and blended rim
            // pixels land in none of them.
            if (IsRed(p)) ++(inside ? red : redOutside);
            if (IsWhite(p)) ++(inside ? whiteInside : white);
        }
    EXPECT_GT(red, 1500) << "the word BAD is drawn in red";
    EXPECT_GT(white, 1500) << "the words around it stay white";
    EXPECT_EQ(redOutside, 0);
    EXPECT_EQ(whiteInside, 0);
    // Inside a stroke, away from its antialiased rim, the red is the markup's own: FF2D2D.
    Pixel sample{0, 0, 0, 0};
    auto solidRed = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!IsRed(gl_->Get(x + dx, y + dy))) return false;
        return true;
    };
    // The alpha of 0 that sample starts with means nothing found yet, and both loops stop once a
    // pixel with another alpha is taken. If no spot is solid enough, sample stays black and the
    // check on red fails.
    for (int x = int(redFrom); x < int(redTo) && sample.a == 0; ++x)
        for (int y = 0; y < kH && sample.a == 0; ++y)
            if (solidRed(x, y)) sample = gl_->Get(x, y);
    EXPECT_NEAR(sample.r, 0xFF, 3);
    EXPECT_NEAR(sample.g, 0x2D, 12);
    EXPECT_NEAR(sample.b, 0x2D, 12);
}

TEST_F(DrawPixels, SlicedPanelKeepsItsCornersRound) {
    const SpriteRegion* panel = atlas_.Find("RoundedRect");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->HasBorder());
    Rect r{100, 80, 440, 200};
    mesh_.AddSliced(Affine2::Identity(), r, *panel, atlas_.Width(), atlas_.Height(),
                    Color(1, 1, 1, 1));
    Draw();
    Save("sliced");
    // The panel spans x 100 to 540 and y 80 to 280. The edge probes lie two pixels inside it, and
    // (101, 81) and (538, 278) lie just inside two opposite corners, where a square panel would be
    // white.
    EXPECT_TRUE(IsWhite(gl_->Get(320, 180))) << "centre";
    EXPECT_TRUE(IsWhite(gl_->Get(320, 82))) << "bottom edge, mid-way";
    EXPECT_TRUE(IsWhite(gl_->Get(102, 180))) << "left edge, mid-way";
    EXPECT_FALSE(IsWhite(gl_->Get(101, 81))) << "the corner is cut round";
    EXPECT_FALSE(IsWhite(gl_->Get(538, 278)));
    // The radius is the border's: 15 canvas units, regardless of the panel's size.
    EXPECT_TRUE(IsWhite(gl_->Get(100 + 15, 80 + 3)));
}

TEST_F(DrawPixels, FillsCutHorizontallyAndRadially) {
    const SpriteRegion& white = atlas_.White();
    mesh_.AddFilled(Affine2::Identity(), Rect{20, 20, 200, 40}, white, Color(1, 1, 1, 1),
                    FillMethod::Horizontal, FillOrigin::Left, 0.25f);
    // The centre of this square is (400, 200), and the four probes further down are 50 pixels from
    // it on both axes, one in each quadrant.
    mesh_.AddFilled(Affine2::Identity(), Rect{300, 100, 200, 200}, white, Color(1, 1, 1, 1),
                    FillMethod::Radial360, FillOrigin::Top, 0.25f, true);
    Draw();
    Save("fills");
    EXPECT_TRUE(IsWhite(gl_->Get(30, 40)));
    EXPECT_TRUE(IsWhite(gl_->Get(65, 40)));
    EXPECT_FALSE(IsWhite(gl_->Get(75, 40))) << "a quarter of 200 ends at 70";
    // A quarter turn clockwise from the top: the upper-right quadrant only.
    EXPECT_TRUE(IsWhite(gl_->Get(450, 250)));
    EXPECT_FALSE(IsWhite(gl_->Get(350, 250)));
    EXPECT_FALSE(IsWhite(gl_->Get(450, 150)));
    EXPECT_FALSE(IsWhite(gl_->Get(350, 150)));

    // Both have to be emptied: the mesh still holds the old quads and the frame their pixels, and
    // either would show up in the second picture.
    mesh_.Clear();
    gl_->Clear(0.1f, 0.1f, 0.1f);
    // 0.625 of a turn is 225 degrees, which is the right half and then 45 degrees of the lower
    // left quadrant. Clockwise from the top, (340, 120) lies at about 217 degrees and is covered;
    // (305, 180) lies at about 258 and is not.
    mesh_.AddFilled(Affine2::Identity(), Rect{300, 100, 200, 200}, white, Color(1, 1, 1, 1),
                    FillMethod::Radial360, FillOrigin::Top, 0.625f, true);
    Draw();
    EXPECT_TRUE(IsWhite(gl_->Get(450, 150))) << "past the half: lower right";
    EXPECT_TRUE(IsWhite(gl_->Get(340, 120))) << "lower left, early in the quadrant";
    EXPECT_FALSE(IsWhite(gl_->Get(305, 180))) << "lower left, beyond 5/8";
    EXPECT_FALSE(IsWhite(gl_->Get(350, 250))) << "upper left stays empty";
}

TEST_F(DrawPixels, SlicedFillKeepsItsRoundStartAndCutsStraight) {
    const SpriteRegion* pill = atlas_.Find("Pill");
    ASSERT_NE(pill, nullptr);
    Rect bar{100, 100, 400, 40};
    // The clip is the left half of the bar, x 100 to 300, while the pill is still shaped from the
    // whole bar. A pill made only 200 wide would have a round right end too, and the probes at
    // (298, 102) and (298, 137) would find it dark.
    Rect clip = UiMesh::FillRect(bar, FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    mesh_.AddSliced(Affine2::Identity(), bar, *pill, atlas_.Width(), atlas_.Height(),
                    Color(1, 1, 1, 1), 1, true, &clip);
    Draw();
    Save("sliced_fill");
    EXPECT_FALSE(IsWhite(gl_->Get(101, 101))) << "the start is round";
    EXPECT_TRUE(IsWhite(gl_->Get(120, 120)));
    EXPECT_TRUE(IsWhite(gl_->Get(298, 102))) << "straight cut at half: full height just before it";
    EXPECT_TRUE(IsWhite(gl_->Get(298, 137)));
    EXPECT_FALSE(IsWhite(gl_->Get(302, 120))) << "nothing after the cut";
}

TEST_F(DrawPixels, OutlineDarkensTheRimOfTheLetters) {
    TextLayoutSettings s;
    s.fontSize = 120;
    TextLayoutResult layout;
    LayOutText(*font_, "I", s, Rect{0, 0, float(kW), float(kH)}, layout);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    TextEffects fx;
    fx.outlineWidth = 8;
    fx.outlineColor = Color(0, 0, 0, 1);
    // The background has to be lighter than the outline for the walk below to end. The 0.1 from
    // SetUp is about 26 of 255, under the limit of 100, and would be counted as outline all the
    // way to the screen's edge.
    gl_->Clear(0.5f, 0.5f, 0.5f);
    mesh_.AddText(Affine2::Identity(), layout, *font_, s.fontSize, Color(1, 1, 1, 1), 1, fx);
    Draw();
    Save("outline");
    // Walk right from the middle of the stroke: white, then black, then the grey background.
    int y = kH / 2, x = kW / 2;
    EXPECT_TRUE(IsWhite(gl_->Get(x, y)));
    while (x < kW && IsWhite(gl_->Get(x, y))) ++x;
    int dark = 0;
    while (x < kW && gl_->Get(x, y).r < 100) {
        ++dark;
        ++x;
    }
    // Blended columns on either side of the rim may fall above or below the limit of 100, so the
    // count is allowed a range around 8.
    EXPECT_GE(dark, 5) << "an outline about 8 pixels wide";
    EXPECT_LE(dark, 11);
    // Four pixels further on the soft outer edge is past, and the clear colour of 0.5 reads as
    // about 128.
    EXPECT_NEAR(gl_->Get(x + 4, y).r, 128, 4) << "then the background";
}

// A glyph's quad is cut down to the part its distance field can colour. Were it cut too far, the
// letter's rim, outline or soft shadow would end at the quad's edge: the ring of pixels just
// inside every quad must still be the background, for the widest outline, the softest shadow
// and text so small that its edges are smoothed over several texels.
TEST_F(DrawPixels, AGlyphsQuadIsCutToWhatItColoursAndNoFurther) {
    struct Case {
        const char* name;
        float fontSize, outline, softness;
        bool shadowOnly;  // the letter itself drawn clear, so only its shadow's quad colours
        bool cut;         // whether the padding is cut at all (if not, the quad is as laid out)
    };
    const Case cases[] = {
        {"plain", 120, 0, 0, false, true},             // most of the padding goes
        {"widest outline", 120, 24, 0, false, false},  // the outline needs all of it
        {"softest shadow", 120, 0, 60, true, false},
        {"game's shadow", 48, 6, 2, true, true},
        {"small", 11, 0, 0, false, false},  // smoothed over the padding, read from a coarse level
        {"the game's smallest", 22, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutSettings s;
        s.fontSize = c.fontSize;
        s.alignment = TextAnchor::MiddleCenter;
        TextLayoutResult layout;
        LayOutText(*font_, "O", s, Rect{0, 0, float(kW), float(kH)}, layout);
        ASSERT_EQ(layout.glyphs.size(), 1u);
        TextEffects fx;
        fx.outlineWidth = c.outline;
        fx.outlineColor = Color(0, 0, 0, c.shadowOnly ? 0.f : 1.f);
        fx.shadowColor = Color(0, 0, 0, c.shadowOnly ? 1.f : 0.f);
        fx.shadowOffset = {0, 0};
        fx.shadowSoftness = c.softness;
        gl_->Clear(0.5f, 0.5f, 0.5f);
        mesh_.Clear();
        mesh_.AddText(Affine2::Identity(), layout, *font_, c.fontSize,
                      Color(1, 1, 1, c.shadowOnly ? 0.f : 1.f), 1, fx);
        Draw();
        const LaidGlyph& padded = layout.glyphs[0];
        const UiVertex* quad = &mesh_.Vertices()[c.shadowOnly ? 0 : mesh_.Vertices().size() - 4];
        const float x0 = quad[0].x, y0 = quad[0].y, x1 = quad[2].x, y1 = quad[2].y;
        if (!c.cut) {
            EXPECT_FLOAT_EQ(x1 - x0, padded.x1 - padded.x0);
            EXPECT_FLOAT_EQ(y1 - y0, padded.y1 - padded.y0);
            continue;
        }
        EXPECT_LT(x1 - x0, padded.x1 - padded.x0 - 2);
        int inked = 0, ringNotBackground = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Pixel p = gl_->Get(x, y);
                const bool background = p.r == 128 && p.g == 128 && p.b == 128;
                inked += !background;
                const float cx = x + 0.5f, cy = y + 0.5f;
                const bool inside = cx > x0 && cx < x1 && cy > y0 && cy < y1;
                const bool ring = inside && (cx < x0 + 1.5f || cx > x1 - 1.5f || cy < y0 + 1.5f ||
                                             cy > y1 - 1.5f);
                ringNotBackground += ring && !background;
            }
        EXPECT_GT(inked, 20) << "the letter (or its shadow) is drawn";
        EXPECT_EQ(ringNotBackground, 0);
    }
}

TEST_F(DrawPixels, AScreenOfCardsIsAFewDrawCallsHoweverManyCards) {
    TextLayoutSettings s;
    s.fontSize = 24;
    TextLayoutResult layout;
    const SpriteRegion* pill = atlas_.Find("Pill");
    const SpriteRegion* star = atlas_.Find("Star");
    ASSERT_TRUE(pill && star);
    auto card = [&](int i) {
        // Four cards to a row: card 5 goes to column 1 of row 1, at (170, 130). Cards of 130 by 90
        // in cells of 150 by 110 do not overlap, so quads of different cards can share a batch
        // without changing the picture. The last card ends at (600, 330), still on the screen.
        Rect r{20.f + (i % 4) * 150, 20.f + (i / 4) * 110, 130, 90};
        mesh_.AddSliced(Affine2::Identity(), r, *pill, atlas_.Width(), atlas_.Height(),
                        Color(1, 0.54f, 0.17f, 1));
        mesh_.AddSprite(Affine2::Identity(), Rect{r.x + 10, r.y + 25, 40, 40}, *star,
                        Color(1, 1, 1, 1));
        LayOutText(*font_, "PLAY", s, Rect{r.x + 50, r.y, 80, r.height}, layout);
        // The next card overwrites layout, so this relies on AddText keeping no reference to it.
        mesh_.AddText(Affine2::Identity(), layout, *font_, s.fontSize, Color(1, 1, 1, 1), 1,
                      TextEffects{});
    };
    card(0);
    Draw();
    const int oneCard = renderer_.LastDrawCalls();
    EXPECT_LE(oneCard, kQuadKinds) << "one call for each kind of pixel at most";
    // The mesh still holds card 0, so eleven more make twelve.
    for (int i = 1; i < 12; ++i) card(i);
    Draw();
    Save("batch");
    EXPECT_EQ(renderer_.LastDrawCalls(), oneCard) << "twelve cards in as many calls as one";
    // Each label came out over its pill, not under it: white strokes in every card's label box.
    for (int i = 0; i < 12; ++i) {
        // The box starts 50 to the right of the card's left edge, where the star ends (10 + 40),
        // so the star's white is not counted as text.
        int x0 = 20 + (i % 4) * 150 + 50, y0 = 20 + (i / 4) * 110 + 30, white = 0;
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = x0; x < x0 + 70; ++x) white += IsWhite(gl_->Get(x, y));
        EXPECT_GT(white, 100) << "card " << i;
    }
}

// Quads of different kinds piled in one spot: each layer shows where the next leaves it
// uncovered, whatever batches the kinds are drawn in.
TEST_F(DrawPixels, OverlappingQuadsOfDifferentKindsKeepTheirPainterOrder) {
    const SpriteRegion& white = atlas_.White();
    const SpriteRegion* circle = atlas_.Find("Circle");
    ASSERT_TRUE(circle);
    TextLayoutSettings s;
    s.fontSize = 120;
    s.alignment = TextAnchor::MiddleCenter;
    TextLayoutResult layout;
    // The rect is centred on x = 320, which is also where the blue begins, so one H stays clear of
    // the blue and the other lies under it.
    LayOutText(*font_, "HH", s, Rect{200, 80, 240, 200}, layout);
    const Affine2 id = Affine2::Identity();
    // The order of these five calls is the order under test. If all flat quads were drawn first,
    // the blue would end up beneath the disc and the right letter.
    mesh_.AddSprite(id, Rect{100, 40, 440, 280}, white, Color(1, 0, 0, 1));    // flat red
    mesh_.AddSprite(id, Rect{140, 60, 360, 240}, *circle, Color(0, 1, 0, 1));  // green disc
    mesh_.AddText(id, layout, *font_, s.fontSize, Color(1, 1, 1, 1), 1, TextEffects{});
    mesh_.AddSprite(id, Rect{320, 40, 220, 280}, white, Color(0, 0, 1, 1));   // blue, right half
    mesh_.AddSprite(id, Rect{380, 150, 60, 60}, *circle, Color(1, 1, 0, 1));  // yellow dot
    Draw();
    Save("painter_order");
    EXPECT_GE(renderer_.LastDrawCalls(), 3) << "flat, sprite and glyph quads in turn";
    auto is = [](Pixel p, int r, int g, int b) {
        return std::abs(p.r - r) < 30 && std::abs(p.g - g) < 30 && std::abs(p.b - b) < 30;
    };
    // (110, 50) is left of the disc's box, which starts at 140; (180, 180) is in the disc but left
    // of the text's rect; (410, 180) is the centre of the dot.
    EXPECT_TRUE(is(gl_->Get(110, 50), 255, 0, 0)) << "red where nothing covers it";
    EXPECT_TRUE(is(gl_->Get(180, 180), 0, 255, 0)) << "the disc over the red";
    EXPECT_TRUE(is(gl_->Get(410, 180), 255, 255, 0)) << "the dot on top of all";
    // Left of the blue the text shows over the disc; under the blue none of it does.
    int textLeft = 0, textUnderBlue = 0;
    for (int y = 100; y < 260; ++y) {
        // The two spans leave out columns 318 to 321, so that blending at the blue's edge, x =
        // 320, cannot disturb either count.
        for (int x = 200; x < 318; ++x) textLeft += IsWhite(gl_->Get(x, y));
        for (int x = 322; x < 440; ++x) {
            // The dot covers x 380 to 440 and y 150 to 210; four more pixels on each side keep its
            // soft rim out of a count that must be zero.
            if (x >= 376 && x < 444 && y >= 146 && y < 214) continue;  // round the dot
            Pixel p = gl_->Get(x, y);
            // Whatever is not blue counts, so green from the disc showing through fails the test
            // just as white from the letter does.
            textUnderBlue += !is(p, 0, 0, 255);
        }
    }
    EXPECT_GT(textLeft, 500) << "the left letter over the disc";
    EXPECT_EQ(textUnderBlue, 0) << "the blue covers the right letter";
}

// A long text in an input field is more quads than the index buffer first holds: the buffer
// grows, and every glyph of that frame is still drawn, the last as well as the first.
TEST_F(DrawPixels, MoreQuadsThanTheFirstIndexBufferHoldsAreAllDrawn) {
    TextLayoutSettings s;
    s.fontSize = 11;
    s.alignment = TextAnchor::UpperLeft;
    s.wrap = true;
    std::string text;
    // With the four Ms this makes 1,604 letters. Only the last four are red, so red pixels can
    // come from nothing but the end of the mesh.
    for (int i = 0; i < 1600; ++i) text += "WX"[i % 2];
    text += "<color=#FF2D2DFF>MMMM</color>";
    TextLayoutResult layout;
    LayOutText(*font_, text, s, Rect{0, 0, float(kW), float(kH)}, layout);
    mesh_.AddText(Affine2::Identity(), layout, *font_, s.fontSize, Color(1, 1, 1, 1), 1,
                  TextEffects{});
    ASSERT_GT(mesh_.QuadCount(), 1024u);
    Draw();
    // Catches a GL call that failed while the buffer grew, even if enough glyphs still came out to
    // pass the counts below.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int red = 0, white = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            red += IsRed(gl_->Get(x, y));
            white += IsWhite(gl_->Get(x, y));
        }
    EXPECT_GT(white, 5000) << "the first glyphs are drawn";
    EXPECT_GT(red, 20) << "so are the last, past the first 1,024 quads";
    // The next frame, as short as usual, draws too.
    mesh_.Clear();
    gl_->Clear(0.1f, 0.1f, 0.1f);
    LayOutText(*font_, "<color=#FF2D2DFF>MMMM</color>", s, Rect{0, 0, float(kW), float(kH)},
               layout);
    mesh_.AddText(Affine2::Identity(), layout, *font_, s.fontSize, Color(1, 1, 1, 1), 1,
                  TextEffects{});
    Draw();
    red = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) red += IsRed(gl_->Get(x, y));
    EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace engine
