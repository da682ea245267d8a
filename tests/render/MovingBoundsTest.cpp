// SPDX-License-Identifier: MIT
// Where on the view a frame's moving parts can draw, with no GL: a box's rectangle holds every
// pixel of its projection, a large slanted one is bounded in bands, a box behind the camera
// counts as the whole view, nearby rectangles
// merge, there are never too many, and packed into the strip they do not overlap, those that keep
// depth within its first rows; large motion is cut into pieces that hold its pixels once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/MovingBounds.h"

namespace engine {
namespace {

constexpr int kW = 200, kH = 100;

// A camera at the origin looking along +z; the view 200 x 100 pixels.
Matrix4 ViewProjection() {
    return Matrix4::Perspective(60, static_cast<float>(kW) / kH, 0.3f, 100) *
           Matrix4::View({0, 0, 0}, Quaternion::Identity());
}

// The pixel a world point falls on, in the framebuffer's rows from the bottom.
std::pair<float, float> PixelOf(Vector3 p) {
    Vector3 n = ViewProjection().ProjectPoint(p);
    return {(n.x * 0.5f + 0.5f) * kW, (n.y * 0.5f + 0.5f) * kH};
}

// After Pack: the pieces hold each rectangle's pixels once, lie apart from one another in the
// strip's `rows` rows and its width, and those that keep depth lie in its first DepthRows().
void ExpectPiecesTileTheRectangles(const MovingBounds& b, int rows, int width) {
    long area = 0;
    for (int i = 0; i < b.PieceCount(); ++i) {
        const PixelRect& p = b.Piece(i);
        area += p.Area();
        EXPECT_GT(p.Area(), 0) << i;
        EXPECT_GE(p.stripX, 0) << i;
        EXPECT_GE(p.stripY, 0) << i;
        EXPECT_LE(p.stripX + p.Width(), width) << i;
        EXPECT_LE(p.stripY + p.Height(), p.depth ? b.DepthRows() : rows) << i;
        bool within = false;
        for (int k = 0; k < b.Count(); ++k)
            within |= b[k].depth == p.depth && p.x0 >= b[k].x0 && p.x1 <= b[k].x1 &&
                      p.y0 >= b[k].y0 && p.y1 <= b[k].y1;
        EXPECT_TRUE(within) << "piece " << i << " lies in no rectangle of its kind";
        for (int j = 0; j < i; ++j) {
            const PixelRect& o = b.Piece(j);
            EXPECT_TRUE(p.stripX + p.Width() <= o.stripX || o.stripX + o.Width() <= p.stripX ||
                        p.stripY + p.Height() <= o.stripY || o.stripY + o.Height() <= p.stripY)
                << "pieces " << i << " and " << j << " overlap in the strip";
        }
    }
    EXPECT_EQ(area, b.Area());
}

// A 1280 x 720 view from 3 units above a tee, pitched 15 degrees down.
constexpr int kTeeW = 1280, kTeeH = 720;
Matrix4 TeeViewProjection() {
    return Matrix4::Perspective(60, static_cast<float>(kTeeW) / kTeeH, 0.3f, 100) *
           Matrix4::View({0, 3, 0}, Quaternion::Euler(15, 0, 0));
}

MovingBounds Begun() {
    MovingBounds b;
    b.Begin(ViewProjection(), kW, kH);
    return b;
}

TEST(MovingBounds, ABoxsRectangleHoldsItsProjectionOrCountsAsTheWholeView) {
    struct Case {
        const char* what;
        Vector3 min, max;
        int rects;  // -1: the whole view
    };
    const Case cases[] = {
        {"ahead, in view", {-1, -1, 9}, {1, 1, 11}, 1},
        {"half off the left edge", {-30, -1, 10}, {-5, 1, 12}, 1},
        {"wholly off to the right", {40, -1, 10}, {45, 1, 12}, 0},
        {"wholly behind", {-1, -1, -12}, {1, 1, -9}, 0},
        {"reaching behind the camera", {-1, -1, -2}, {1, 1, 5}, -1},
    };
    for (const Case& c : cases) {
        MovingBounds b = Begun();
        b.AddWorldBox(c.min, c.max);
        if (c.rects < 0) {
            EXPECT_TRUE(b.CoversAll()) << c.what;
            continue;
        }
        EXPECT_FALSE(b.CoversAll()) << c.what;
        ASSERT_EQ(b.Count(), c.rects) << c.what;
        if (c.rects == 0) continue;
        const PixelRect& r = b[0];
        EXPECT_GE(r.x0, 0) << c.what;
        EXPECT_LE(r.x1, kW) << c.what;
        // Every corner in front of the camera and in view lies inside, a pad away from the edge.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? c.max.x : c.min.x, corner & 2 ? c.max.y : c.min.y,
                            corner & 4 ? c.max.z : c.min.z};
            auto [x, y] = PixelOf(p);
            if (x < 0 || x > kW || y < 0 || y > kH) continue;
            EXPECT_LE(r.x0, x - MovingBounds::kPadPixels + 1) << c.what << " corner " << corner;
            EXPECT_GE(r.x1, x + MovingBounds::kPadPixels - 1) << c.what << " corner " << corner;
            EXPECT_LE(r.y0, y - MovingBounds::kPadPixels + 1) << c.what << " corner " << corner;
            EXPECT_GE(r.y1, y + MovingBounds::kPadPixels - 1) << c.what << " corner " << corner;
        }
    }
    // A mesh's own box, placed: the same as the world box it becomes.
    MovingBounds placed = Begun(), world = Begun();
    placed.AddBox(Matrix4::TRS({2, 0, 10}, {}, {2, 2, 2}), {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f});
    world.AddWorldBox({1, -1, 9}, {3, 1, 11});
    ASSERT_EQ(placed.Count(), 1);
    EXPECT_EQ(placed[0].x0, world[0].x0);
    EXPECT_EQ(placed[0].y1, world[0].y1);
}

// A long flat box seen from above one end, as the green from its tee: bounded band by band, it
// takes far fewer pixels than its rectangle, and every point on it is still inside.
TEST(MovingBounds, ALargeSlantedBoxIsBoundedBandByBand) {
    constexpr int w = kTeeW, h = kTeeH;
    const Matrix4 viewProj = TeeViewProjection();
    MovingBounds b;
    b.Begin(viewProj, w, h);
    const Vector3 min{-1.5f, 0, 4}, max{1.5f, 0.2f, 40};
    b.AddWorldBox(min, max, true);
    ASSERT_GT(b.Count(), 1);
    long whole = 0;
    {
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (int i = 0; i < b.Count(); ++i) {
            x0 = std::min(x0, b[i].x0), y0 = std::min(y0, b[i].y0);
            x1 = std::max(x1, b[i].x1), y1 = std::max(y1, b[i].y1);
        }
        whole = static_cast<long>(x1 - x0) * (y1 - y0);
    }
    EXPECT_LT(b.Area(), whole * 3 / 4);
    for (float u = 0; u <= 1.f; u += 0.05f)
        for (float v = 0; v <= 1.f; v += 0.05f) {
            const Vector3 p{min.x + (max.x - min.x) * u, max.y, min.z + (max.z - min.z) * v};
            const Vector3 n = viewProj.ProjectPoint(p);
            const float x = (n.x * 0.5f + 0.5f) * w, y = (n.y * 0.5f + 0.5f) * h;
            if (x < 0 || x >= w || y < 0 || y >= h) continue;
            bool inside = false;
            for (int i = 0; i < b.Count(); ++i)
                inside |= x >= b[i].x0 && x <= b[i].x1 && y >= b[i].y0 && y <= b[i].y1;
            EXPECT_TRUE(inside) << u << "," << v;
        }
}

TEST(MovingBounds, NearRectanglesMergeAndTheirNumberIsBounded) {
    MovingBounds b = Begun();
    b.AddWorldBox({-0.2f, -0.2f, 10}, {0.2f, 0.2f, 10});
    b.AddWorldBox({0.25f, -0.2f, 10}, {0.6f, 0.2f, 10}, true);  // a few pixels on: merged
    ASSERT_EQ(b.Count(), 1);
    EXPECT_TRUE(b[0].depth) << "a merged rectangle keeps depth if either did";
    b.AddWorldBox({-5, -2, 10}, {-4.5f, -1.5f, 10});  // far off: its own
    EXPECT_EQ(b.Count(), 2);

    // A row of small boxes, each far from the next: never more than the most, and every box's
    // centre still inside one of them.
    MovingBounds many = Begun();
    std::vector<Vector3> centres;
    for (int i = 0; i < 3 * MovingBounds::kMaxRects; ++i) {
        const Vector3 c{-5.5f + 0.23f * static_cast<float>(i), (i % 2) * 2.f - 1.f, 10};
        centres.push_back(c);
        many.AddWorldBox(c - Vector3{0.02f, 0.02f, 0}, c + Vector3{0.02f, 0.02f, 0});
    }
    EXPECT_LE(many.Count(), MovingBounds::kMaxRects);
    for (const Vector3& c : centres) {
        auto [x, y] = PixelOf(c);
        bool inside = false;
        for (int i = 0; i < many.Count(); ++i)
            inside |= x >= many[i].x0 && x <= many[i].x1 && y >= many[i].y0 && y <= many[i].y1;
        EXPECT_TRUE(inside) << c.x << "," << c.y;
    }
}

TEST(MovingBounds, PackedRectanglesFitTheStripWithoutOverlappingThoseWithDepthInItsFirstRows) {
    MovingBounds b = Begun();
    // Boxes far apart, so each keeps its rectangle: a wide band without depth, some with.
    b.AddWorldBox({-30, 3.5f, 10}, {30, 5, 10});
    const float xs[] = {-5, -2, 1, 4};
    for (int i = 0; i < 4; ++i)
        b.AddWorldBox({xs[i], -2.5f, 5}, {xs[i] + 0.6f + 0.2f * i, -1.5f + 0.4f * i, 5},
                      i % 2 == 0);
    ASSERT_EQ(b.Count(), 5);
    const int rows = b.Pack();
    int depthBottom = 0;
    for (int i = 0; i < b.Count(); ++i) {
        const PixelRect& r = b[i];
        EXPECT_GE(r.stripX, 0);
        EXPECT_LE(r.stripX + r.Width(), kW);
        EXPECT_LE(r.stripY + r.Height(), rows);
        if (r.depth) depthBottom = std::max(depthBottom, r.stripY + r.Height());
        for (int j = 0; j < i; ++j) {
            const PixelRect& o = b[j];
            const bool apart =
                r.stripX + r.Width() <= o.stripX || o.stripX + o.Width() <= r.stripX ||
                r.stripY + r.Height() <= o.stripY || o.stripY + o.Height() <= r.stripY;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    EXPECT_EQ(b.DepthRows(), depthBottom);
    EXPECT_LT(rows, 2 * kH / 3) << "the small ones share rows";
    EXPECT_EQ(b.PieceCount(), b.Count()) << "a rectangle is one piece";
    ExpectPiecesTileTheRectangles(b, rows, kW);
}

// Large motion (a course tilting under a still camera: its long slanted green in bands, beside
// taller parts) leaves rows of the strip empty between rectangles of unlike heights; cut into
// bands laid end to end, they take about the rows their pixels fill.
TEST(MovingBounds, LargeMotionIsCutIntoPiecesThatTakeAboutTheRowsItsPixelsFill) {
    constexpr int w = kTeeW;
    MovingBounds b;
    b.Begin(TeeViewProjection(), w, kTeeH);
    b.AddWorldBox({-1.5f, 0, 4}, {1.5f, 0.2f, 40}, true);
    b.AddWorldBox({-9, 0, 12}, {-7, 3, 13}, true);
    b.AddWorldBox({7, 0, 12}, {9, 3, 13}, true);
    b.AddWorldBox({-60, 14, 40}, {60, 20, 40});
    const int rows = b.Pack();
    ASSERT_GT(b.PieceCount(), b.Count()) << "cut";
    ExpectPiecesTileTheRectangles(b, rows, w);
    long depthArea = 0;
    for (int i = 0; i < b.Count(); ++i) depthArea += b[i].depth ? b[i].Area() : 0;
    // Each rectangle's last band may leave up to kCutRows rows of its width unfilled.
    EXPECT_LE(rows, b.Area() / w + (b.Count() + 1) * MovingBounds::kCutRows);
    EXPECT_LE(b.DepthRows(), depthArea / w + (b.Count() + 1) * MovingBounds::kCutRows);
}

}  // namespace
}  // namespace engine
