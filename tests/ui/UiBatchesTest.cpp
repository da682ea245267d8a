// SPDX-License-Identifier: MIT
// Grouping a frame's quads into batches of one kind: every quad drawn once, each batch one kind,
// and wherever two quads share a pixel, the one emitted later still drawn later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatches.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {

struct QuadBounds {
    float x0, y0, x1, y1;
};
QuadBounds BoundsOf(const UiVertex* v) {
    QuadBounds b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, v[i].x), b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x), b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}
bool Overlaps(const QuadBounds& a, const QuadBounds& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Checks the plan against the mesh: each quad once, batches of one kind and in order of their
// quads, overlapping quads in emission order.
void ExpectPainterOrder(const UiMesh& mesh, const UiBatches& plan) {
    const std::vector<UiVertex>& out = plan.Vertices();
    ASSERT_EQ(out.size(), mesh.Vertices().size());
    std::vector<QuadKind> kindOf(mesh.QuadCount());
    for (const UiRun& r : mesh.Runs())
        for (uint32_t q = 0; q < r.quadCount; ++q) kindOf[r.firstQuad + q] = r.kind;

    // Where each emitted quad is drawn: the first unclaimed quad of the plan with its vertices.
    const UiVertex* in = mesh.Vertices().data();
    std::vector<uint32_t> drawnAt(mesh.QuadCount(), UINT32_MAX);
    uint32_t next = 0;
    for (const UiBatch& b : plan.Batches()) {
        ASSERT_EQ(b.firstQuad, next) << "batches follow one another";
        for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
            uint32_t from = 0;
            while (from < mesh.QuadCount() &&
                   (drawnAt[from] != UINT32_MAX ||
                    std::memcmp(in + from * 4, out.data() + q * 4, 4 * sizeof(UiVertex)) != 0))
                ++from;
            ASSERT_LT(from, mesh.QuadCount()) << "drawn quad " << q << " is none of the mesh's";
            drawnAt[from] = q;
            EXPECT_EQ(kindOf[from], b.kind) << "quad " << from << " in a batch of another kind";
        }
        next += b.quadCount;
    }
    ASSERT_EQ(next, mesh.QuadCount());
    for (uint32_t a = 0; a < mesh.QuadCount(); ++a)
        for (uint32_t b = a + 1; b < mesh.QuadCount(); ++b) {
            if (Overlaps(BoundsOf(in + a * 4), BoundsOf(in + b * 4))) {
                EXPECT_LT(drawnAt[a], drawnAt[b]) << "quad " << b << " drawn under quad " << a;
            }
        }
}

TEST(UiBatches, OverlappingQuadsKeepTheirOrderAcrossKinds) {
    // Random screens of small and large widgets of every kind, piled on one another.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(0, 600), size(4, 200);
        UiMesh mesh;
        const int emitters = 10 + int(seed % 30);
        for (int e = 0; e < emitters; ++e) {
            // Several quads per emitter, so runs of one to many quads.
            const int quads = 1 + int(rng() % (seed % 3 == 0 ? 40 : 6));
            const QuadKind kind = QuadKind(rng() % kQuadKinds);
            const float x = pos(rng), y = pos(rng);
            for (int q = 0; q < quads; ++q) {
                Rect r{x + q * size(rng) * 0.3f, y, size(rng), size(rng)};
                mesh.AddQuad(Affine2::Identity(), r, 0, 0, 1, 1, Color(1, 1, 1, 1), kind);
            }
        }
        UiBatches plan;
        plan.Plan(mesh);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectPainterOrder(mesh, plan);
    }
}

TEST(UiBatches, AScreenOfCardsIsOneBatchPerKindHoweverManyCards) {
    SpriteAtlas atlas = SpriteAtlas::BuildDefault();
    const SpriteRegion* panel = atlas.Find("RoundedRect");
    const SpriteRegion* star = atlas.Find("Star");
    ASSERT_TRUE(panel && star);
    const Color white(1, 1, 1, 1);
    auto card = [&](UiMesh& mesh, int i) {
        Rect r{20.f + (i % 4) * 150, 20.f + (i / 4) * 110, 130, 90};
        mesh.AddSliced(Affine2::Identity(), r, *panel, atlas.Width(), atlas.Height(), white);
        mesh.AddSprite(Affine2::Identity(), Rect{r.x + 10, r.y + 25, 40, 40}, *star, white);
        // A label's glyphs over the middle of the card, reaching onto its rim.
        for (int g = 0; g < 4; ++g)
            mesh.AddQuad(Affine2::Identity(), Rect{r.x + 55 + g * 15, r.y + 35, 14, 20}, 0, 0, 0, 0,
                         white, QuadKind::Glyph);
    };
    UiMesh mesh;
    UiBatches plan;
    // A screen-wide backdrop first, then the cards on it.
    mesh.AddSprite(Affine2::Identity(), Rect{0, 0, 640, 360}, atlas.White(), Color(0, 0, 0, 1));
    card(mesh, 0);
    plan.Plan(mesh);
    const size_t oneCard = plan.Batches().size();
    EXPECT_LE(oneCard, size_t(kQuadKinds)) << "flat middles, sprite rims and icons, glyphs";
    for (int i = 1; i < 12; ++i) card(mesh, i);
    plan.Plan(mesh);
    EXPECT_EQ(plan.Batches().size(), oneCard) << "twelve cards draw in as many calls as one";
    ExpectPainterOrder(mesh, plan);
}

// A panel's middle needs no texel where it is drawn at the atlas's size or larger; squeezed
// below it, a smaller mip level blends in the rim, so it stays a sprite.
TEST(UiBatches, PanelMiddlesAreFlatOnlyWhereTheAtlasIsPlainWhiteAtFullSize) {
    SpriteAtlas atlas = SpriteAtlas::BuildDefault();
    EXPECT_TRUE(atlas.White().plainCentre);
    ASSERT_TRUE(atlas.Find("RoundedRect") && atlas.Find("Circle") && atlas.Find("Pill"));
    EXPECT_TRUE(atlas.Find("RoundedRect")->plainCentre);
    EXPECT_TRUE(atlas.Find("Pill")->plainCentre) << "the one texel at the middle of its cell";
    EXPECT_FALSE(atlas.Find("Circle")->plainCentre) << "no border: the whole cell, edge and all";
    EXPECT_FALSE(atlas.Find("RoundedOutline")->plainCentre) << "hollow";

    struct Case {
        const char* sprite;
        Rect rect;
        float scale;
        QuadKind middle;
    };
    // RoundedRect: 96 atlas pixels with 36-pixel borders at 2 per unit: a 24-pixel middle, drawn
    // as wide as the panel less 36 canvas units.
    const Case cases[] = {
        {"RoundedRect", {0, 0, 300, 200}, 1, QuadKind::Flat},
        {"RoundedRect", {0, 0, 62, 62}, 1, QuadKind::Flat},     // a middle of 26 pixels
        {"RoundedRect", {0, 0, 50, 200}, 1, QuadKind::Sprite},  // 14 pixels for 24 texels
        {"RoundedRect", {0, 0, 300, 200}, 0.05f, QuadKind::Sprite},
        {"Pill", {0, 0, 300, 80}, 1, QuadKind::Sprite},  // no middle: top and bottom meet
        {"RoundedOutline", {0, 0, 300, 200}, 1, QuadKind::Sprite},
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        mesh.AddSliced(Affine2::Scale(c.scale, c.scale), c.rect, *atlas.Find(c.sprite),
                       atlas.Width(), atlas.Height(), Color(1, 1, 1, 1));
        ASSERT_FALSE(mesh.Runs().empty());
        EXPECT_EQ(mesh.Runs().front().kind, c.middle)
            << c.sprite << " " << c.rect.width << "x" << c.rect.height << " at " << c.scale;
        for (size_t i = 1; i < mesh.Runs().size(); ++i)
            EXPECT_EQ(mesh.Runs()[i].kind, QuadKind::Sprite) << "the rim reads the atlas";
    }
}

}  // namespace
}  // namespace engine
