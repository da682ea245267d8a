// SPDX-License-Identifier: MIT
// The widget gallery scene drawn headless at phone and desktop sizes, checked by its pixels: a
// button's label is drawn where its layout says, in the label's colour on the button's colour,
// and the console line's markup shows in red. The PNGs are kept in the build folder to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "tests/ui/GlTestContext.h"
#include "tests/ui/UiTestWorld.h"

namespace engine {
namespace {

using test::GlTestContext;
using test::Pixel;
using test::UiTestWorld;

std::string ReadGallery() {
    std::ifstream in(std::string(PLOVARN_SOURCE_DIR) + "/assets/scenes/widgets.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Ink {
    int count = 0;  // pixels inside the glyph boxes that match
    int total = 0;
};

// Counts the pixels inside the label's glyph ink boxes for which `match` holds.
template <class Match>
Ink InkOf(UiTestWorld& world, GlTestContext& gl, const std::string& path, Match match) {
    Ink ink;
    Text* text = world.Get<Text>(path);
    RectTransform* rt = world.Get<RectTransform>(path);
    if (!text || !rt || !world.ui().font()) return ink;
    float pad = world.ui().font()->GlyphPaddingEm() * text->fontSize();
    const Affine2& m = rt->layout().toScreen;
    for (const LaidGlyph& g : text->laidOut().glyphs) {
        Vector2 lo = m.Apply({g.x0 + pad, g.y0 + pad}), hi = m.Apply({g.x1 - pad, g.y1 - pad});
        for (int y = int(lo.y); y <= int(hi.y); ++y)
            for (int x = int(lo.x); x <= int(hi.x); ++x) {
                ++ink.total;
                if (match(gl.Get(x, y))) ++ink.count;
            }
    }
    return ink;
}

bool Near(Pixel p, int r, int g, int b, int tolerance = 40) {
    return std::abs(p.r - r) < tolerance && std::abs(p.g - g) < tolerance &&
           std::abs(p.b - b) < tolerance;
}

class Gallery : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Gallery, ButtonLabelsAndMarkupShowWhereTheyAreLaidOut) {
    auto [w, h] = GetParam();
    GlTestContext gl(w, h);
    ASSERT_TRUE(gl.Ok());
    gl.Clear(0, 0, 0);
    UiTestWorld world(ReadGallery(), w, h, /*draw=*/true);
    ASSERT_TRUE(world.Ok()) << world.Error();
    gl.ReadBack();
    gl.SavePng(std::string(PLOVARN_TEST_OUTPUT) + "/gallery_" + std::to_string(w) + "x" +
               std::to_string(h) + ".png");
    // Flat middles, sprites and glyphs batched by kind, as painter's order allows.
    EXPECT_LE(world.ui().LastDrawCalls(), 2 * kQuadKinds) << "the whole gallery in a few calls";

    // The main action: a white label on the orange pill.
    Ink play = InkOf(world, gl, "Canvas/Card/PlayBtn/Label",
                     [](Pixel p) { return Near(p, 255, 255, 255); });
    ASSERT_GT(play.total, 50) << "the label has laid-out glyphs";
    EXPECT_GT(play.count, play.total / 4) << "white strokes inside the label's glyph boxes";
    RectTransform* pill = world.Get<RectTransform>("Canvas/Card/PlayBtn");
    Vector2 leftOfIcon =
        pill->layout().toScreen.Apply({pill->rect().x + 14, pill->rect().center().y});
    EXPECT_TRUE(Near(gl.Get(int(leftOfIcon.x), int(leftOfIcon.y)), 0xFF, 0x8A, 0x2B))
        << "on the orange pill";

    // A secondary button: a dark label on white.
    Ink settings = InkOf(world, gl, "Canvas/Card/SettingsBtn/Label",
                         [](Pixel p) { return Near(p, 0x2B, 0x34, 0x45); });
    EXPECT_GT(settings.count, settings.total / 4);
    // Nothing of the label spills white-on-white invisibly: its box also holds the pill's white.
    Ink settingsWhite = InkOf(world, gl, "Canvas/Card/SettingsBtn/Label",
                              [](Pixel p) { return Near(p, 255, 255, 255, 20); });
    EXPECT_GT(settingsWhite.count, 0);

    // The console line: its second line in the markup's red.
    Ink red = InkOf(world, gl, "Canvas/Card/Console/Output",
                    [](Pixel p) { return p.r > 200 && p.g < 90 && p.b < 90; });
    EXPECT_GT(red.count, 40) << "Unknown Command! in red";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Gallery,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920},
                                           std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace engine
