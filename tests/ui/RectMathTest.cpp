// SPDX-License-Identifier: MIT
// The widget rectangle maths: one table of anchor, pivot, position and size cases resolved in a
// portrait canvas, then scale, rotation, nesting, hit testing and the canvas scaler.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMath.h"

namespace engine {
namespace {

// Checks widget placement by resolving RectFields against this portrait canvas, whose y axis
// points up, so an anchor of y = 1 is the top edge. ResolveRect gives a rectangle measured from
// the widget's pivot and a map from there into the parent's frame; the tests push corners or
// points through that map and compare them with numbers worked out by hand. Nested widgets
// multiply their maps. The last test covers the step before all this, turning a window size into a
// scale factor and a canvas size.
const Rect kCanvas{0, 0, 720, 1280};

// The widget's rectangle in the parent's frame (no rotation: an axis-aligned result).
Rect Placed(const Rect& parent, const RectFields& f) {
    // The local rectangle has the pivot at its origin, so it means nothing in the parent's frame
    // until toParent is applied. The smaller corner and the absolute differences keep the result
    // well formed even if a map swaps the two corners.
    ResolvedRect r = ResolveRect(parent, f);
    Vector2 lo = r.toParent.Apply(r.local.min()), hi = r.toParent.Apply(r.local.max());
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x),
            std::fabs(hi.y - lo.y)};
}

// Uses EXPECT rather than ASSERT so that one bad case reports every side that is off and the
// remaining cases still run; the name tells which row failed.
void ExpectRect(const Rect& want, const Rect& got, const char* name) {
    EXPECT_NEAR(want.x, got.x, 1e-3f) << name;
    EXPECT_NEAR(want.y, got.y, 1e-3f) << name;
    EXPECT_NEAR(want.width, got.width, 1e-3f) << name;
    EXPECT_NEAR(want.height, got.height, 1e-3f) << name;
}

// One row of the table: the fields to resolve, then the expected lower-left corner, width and
// height in canvas units.
struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
};

// Size is the anchors' span plus sizeDelta; the pivot sits at its own fraction of that span, moved
// by the position. In "anchors apart, pivot off centre" the anchors span x 180..540 and y
// 320..960, so the size is 360 + 20 by 640 + 20. Pivot (0, 1) lands at (180, 960), and 960 - 660
// gives the lower edge at 300.
TEST(RectMath, AnchorPivotPositionTable) {
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {310, 615, 100, 50}},
        {"centred, offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {100, 50},
         {340, 575, 100, 50}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {200, 80},
         {20, 1170, 200, 80}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-16, 0},
         {64, 64},
         {640, 608, 64, 64}},
        {"bottom-right, pivot centre",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-50, 50},
         {60, 40},
         {640, 30, 60, 40}},
        {"stretch both", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 680, 1240}},
        {"stretch, shifted",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {10, -10},
         {-40, -40},
         {30, 10, 680, 1240}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {0, 0, 720, 120}},
        {"bottom bar, pivot lower-left",
         {0, 0},
         {1, 0},
         {0, 0},
         {10, 5},
         {-20, 60},
         {10, 5, 700, 60}},
        {"top bar, pivot top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {-20, 100},
         {10, 1170, 700, 100}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 360, 1280}},
        {"anchors apart, pivot off centre",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 1},
         {0, 0},
         {20, 20},
         {180, 300, 380, 660}},
    };
    for (const Case& c : cases) {
        // Fresh fields for each row, so scale and rotation keep their defaults and nothing carries
        // over from the row before.
        RectFields f;
        f.anchorMin = c.anchorMin;
        f.anchorMax = c.anchorMax;
        f.pivot = c.pivot;
        f.anchoredPosition = c.position;
        f.sizeDelta = c.sizeDelta;
        ExpectRect(c.expected, Placed(kCanvas, f), c.name);
    }
}

// A sliding widget pushed out goes to the other side of its anchor at a tenth of its offset:
// anchored to an edge and placed inside it, it ends just beyond that edge.
TEST(RectMath, PushedOutWidgetEndsBeyondItsEdge) {
    struct Edge {
        const char* name;
        Vector2 anchor, pivot, designed, size;
        int axis;        // 0 = x, 1 = y
        bool beyondMax;  // past the top or right edge (else the bottom or left)
    };
    // Each pivot lies on the side of the widget facing its anchored edge once it is pushed out,
    // and each offset runs along one axis only. The distance check below adds x and y and relies
    // on the other being zero.
    const Edge edges[] = {
        {"top", {0.5f, 1}, {0.5f, 0}, {0, -150}, {300, 100}, 1, true},
        {"bottom", {0.5f, 0}, {0.5f, 1}, {0, 180}, {300, 100}, 1, false},
        {"left", {0, 0.5f}, {1, 0.5f}, {200, 0}, {160, 80}, 0, false},
        {"right", {1, 0.5f}, {0, 0.5f}, {-120, 0}, {100, 80}, 0, true},
    };
    for (const Edge& e : edges) {
        RectFields f;
        f.anchorMin = f.anchorMax = e.anchor;
        f.pivot = e.pivot;
        f.sizeDelta = e.size;
        f.anchoredPosition = e.designed;
        Rect inside = Placed(kCanvas, f);
        // The designed place must be wholly on the canvas, otherwise ending outside it would prove
        // nothing.
        EXPECT_TRUE(inside.x >= 0 && inside.xMax() <= 720 && inside.y >= 0 && inside.yMax() <= 1280)
            << e.name;

        // Adding -1.1 times the offset leaves -0.1 of it. For "top", -150 becomes 15, so the
        // widget's lower edge moves from 1130 to 1295, 15 past the canvas's top at 1280. The limit
        // of 0.11 times the offset, 16.5 here, leaves a little room for rounding.
        const float factor = -1.1f;
        f.anchoredPosition = e.designed + e.designed * factor;
        Rect out = Placed(kCanvas, f);
        // The near side of the widget is what counts: its low side beyond a top or right edge, its
        // high side beyond a bottom or left one.
        float lo = e.axis == 0 ? out.x : out.y, hi = e.axis == 0 ? out.xMax() : out.yMax();
        float edge = e.beyondMax ? (e.axis == 0 ? 720.f : 1280.f) : 0.f;
        if (e.beyondMax) {
            EXPECT_GE(lo, edge) << e.name;
            EXPECT_LT(lo - edge, std::fabs(e.designed.x + e.designed.y) * 0.11f)
                << e.name << ": just beyond";
        } else {
            EXPECT_LE(hi, edge) << e.name;
            EXPECT_LT(edge - hi, std::fabs(e.designed.x + e.designed.y) * 0.11f)
                << e.name << ": just beyond";
        }
    }
}

TEST(RectMath, ScaleAndRotationTurnAboutThePivot) {
    // Anchors and pivot are left at their defaults, which put the pivot at the canvas centre (360,
    // 640). Half scale makes 100 x 50 into 50 x 25 around that point, hence the corner at 335,
    // 627.5.
    RectFields f;
    f.sizeDelta = {100, 50};
    f.scale = {0.5f, 0.5f};
    ExpectRect({335, 627.5f, 50, 25}, Placed(kCanvas, f), "half scale about the centre");

    // With the pivot in the lower-left corner, that corner stays at (360, 640) and the widget
    // shrinks towards it.
    f.pivot = {0, 0};
    ExpectRect({360, 640, 50, 25}, Placed(kCanvas, f), "half scale about the lower-left");

    f.scale = {1, 1};
    f.pivot = {0.5f, 0.5f};
    f.rotationZ = 90;
    ResolvedRect r = ResolveRect(kCanvas, f);
    // Turned a quarter anticlockwise: the right-hand middle of the widget points up.
    Vector2 rightMiddle = r.toParent.Apply({50, 0});
    EXPECT_NEAR(rightMiddle.x, 360, 1e-3f);
    EXPECT_NEAR(rightMiddle.y, 690, 1e-3f);
}

TEST(RectMath, ChildResolvesInsideItsParent) {
    RectFields panel;
    panel.anchorMin = panel.anchorMax = {0.5f, 0.5f};
    panel.sizeDelta = {400, 300};
    panel.anchoredPosition = {0, 100};
    ResolvedRect p = ResolveRect(kCanvas, panel);

    RectFields button;
    button.anchorMin = button.anchorMax = {1, 0};  // the panel's lower-right corner
    button.pivot = {1, 0};
    button.anchoredPosition = {-10, 10};
    button.sizeDelta = {80, 40};
    // The parent passed here is the panel's local rectangle, x -200..200 and y -150..150, not its
    // place on the canvas. The button's map therefore ends in the panel's frame, and the product
    // below applies it first and the panel's map second.
    ResolvedRect b = ResolveRect(p.local, button);
    Affine2 toCanvas = p.toParent * b.toParent;
    Vector2 lo = toCanvas.Apply(b.local.min()), hi = toCanvas.Apply(b.local.max());
    // Panel spans x 160..560, y 590..890.
    EXPECT_NEAR(hi.x, 550, 1e-3f);
    EXPECT_NEAR(lo.y, 600, 1e-3f);
    EXPECT_NEAR(lo.x, 470, 1e-3f);
    EXPECT_NEAR(hi.y, 640, 1e-3f);
}

TEST(RectMath, HitTestingFollowsScaleRotationAndZeroSize) {
    RectFields f;
    f.sizeDelta = {200, 40};
    ResolvedRect r = ResolveRect(kCanvas, f);
    // The widget reaches 100 units either side of the centre and 20 above and below, so 95 is
    // inside while 105 across and 21 up are just outside.
    EXPECT_TRUE(RectContainsPoint(r.local, r.toParent, {360 + 95, 640}));
    EXPECT_FALSE(RectContainsPoint(r.local, r.toParent, {360 + 105, 640}));
    EXPECT_FALSE(RectContainsPoint(r.local, r.toParent, {360, 640 + 21}));

    f.rotationZ = 90;  // now tall and thin
    r = ResolveRect(kCanvas, f);
    EXPECT_FALSE(RectContainsPoint(r.local, r.toParent, {360 + 95, 640}));
    EXPECT_TRUE(RectContainsPoint(r.local, r.toParent, {360, 640 + 95}));

    f.rotationZ = 0;
    f.scale = {0, 1};  // squashed flat by an animation: holds nothing
    r = ResolveRect(kCanvas, f);
    // The tested point is the pivot itself, which even the flattened widget still maps onto, so
    // only a check for a map without an inverse or an empty area can refuse it.
    EXPECT_FALSE(RectContainsPoint(r.local, r.toParent, {360, 640}));

    f.scale = {1, 1};
    f.sizeDelta = {-10, 40};  // negative size from odd scene data: holds nothing, no crash
    r = ResolveRect(kCanvas, f);
    EXPECT_FALSE(RectContainsPoint(r.local, r.toParent, {360, 640}));
}

TEST(RectMath, InverseUndoesAComposedMap) {
    // The rightmost map acts first: scale, then rotate, then translate. The uneven scale matters,
    // because it does not commute with the rotation, and an inverse that undid the steps in the
    // wrong order would miss the starting point.
    Affine2 m = Affine2::Translate({12, -7}) * Affine2::Rotate(33) * Affine2::Scale(2, 0.5f);
    Vector2 p{3, 4};
    Vector2 back = m.Inverse().Apply(m.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    // A zero scale on x sends every x to the same value, so there is nothing to map back from.
    EXPECT_FALSE(Affine2::Scale(0, 1).Invertible());
}

// The factor is screen pixels per canvas unit, and the canvas size is the window divided by it. At
// 1280 x 720 the width ratio is 1.778 and the height ratio 0.5625; a match of 0.5 blends them
// geometrically to 1, where a plain average would give about 1.17.
TEST(CanvasScaler, FitsTheReferenceLayoutToAnyWindow) {
    struct Fit {
        float w, h, match, factor, canvasW, canvasH;
    };
    const Fit fits[] = {
        {720, 1280, 0.5f, 1, 720, 1280},     // as designed
        {540, 960, 0.5f, 0.75f, 720, 1280},  // smaller phone, same shape
        {1080, 1920, 0.5f, 1.5f, 720, 1280},
        {1280, 720, 0.5f, 1, 1280, 720},         // landscape: the blend keeps unit size
        {1280, 720, 0, 1280.f / 720, 720, 405},  // match width: the whole width is 720 units
        {1280, 720, 1, 720.f / 1280, 2275.5556f, 1280},  // match height
        {1440, 1280, 0, 2, 720, 640},
    };
    CanvasScaleSettings s;
    s.referenceResolution = {720, 1280};
    for (const Fit& f : fits) {
        s.matchWidthOrHeight = f.match;
        CanvasScale c = ComputeCanvasScale(f.w, f.h, s);
        EXPECT_NEAR(c.scaleFactor, f.factor, 1e-4f) << f.w << "x" << f.h << " match " << f.match;
        EXPECT_NEAR(c.canvasSize.x, f.canvasW, 1e-2f);
        EXPECT_NEAR(c.canvasSize.y, f.canvasH, 1e-2f);
    }
    // Expand: the whole 720 x 1280 layout fits, in landscape, on a tall phone and as designed.
    s.expand = true;
    // Expand takes the smaller of the two ratios and overrides the match value, still 0 from the
    // last row, which would have given 1.778 here. On 1080 x 2340 the width ratio of 1.5 is the
    // smaller, so the canvas grows to 2340 / 1.5 = 1560 high.
    EXPECT_NEAR(ComputeCanvasScale(1280, 720, s).scaleFactor, 720.f / 1280, 1e-5f);
    EXPECT_NEAR(ComputeCanvasScale(1080, 2340, s).canvasSize.x, 720, 1e-2f);
    EXPECT_NEAR(ComputeCanvasScale(1080, 2340, s).canvasSize.y, 1560, 1e-2f);
    EXPECT_NEAR(ComputeCanvasScale(540, 960, s).scaleFactor, 0.75f, 1e-5f);
    s.expand = false;
    // A window of no size gives a factor of 1, not 0, so code dividing by the factor stays finite.
    CanvasScale minimised = ComputeCanvasScale(0, 0, s);
    EXPECT_EQ(minimised.scaleFactor, 1);
    EXPECT_EQ(minimised.canvasSize, Vector2(0, 0));
    s.referenceResolution = {0, -5};  // broken scene data: the screen's own size
    EXPECT_NEAR(ComputeCanvasScale(800, 600, s).scaleFactor, 1, 1e-5f);
}

}  // namespace
}  // namespace engine
