// SPDX-License-Identifier: MIT
// The geometry of a widget's rectangle, written once and used both to draw a widget and to find
// which widget lies under the pointer. Canvas space is y-up with the origin at the bottom-left
// of the parent; a widget's own frame has its origin at its pivot. RectTransform feeds these
// functions from its fields and its object's Transform (scale and Z rotation).
#pragma once

#include "engine/core/Vector.h"

namespace engine {

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Inclusive of the lower and left edges, exclusive of the upper and right ones, so two
    // touching rectangles never both contain a point on their shared edge.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `degrees` (y-up), the way a widget's Z rotation turns it.
    static Affine2 Rotate(float degrees);

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this ∘ o: applies `o` first, then this.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // False when the map squashes the plane to a line or a point (a scale of 0).
    bool Invertible() const;
    // The inverse map; Identity when not invertible (check Invertible first).
    Affine2 Inverse() const;
};

// The layout fields of a widget's rectangle.
struct RectFields {
    // Anchor corners as fractions (0..1) of the parent's rectangle; equal corners pin the widget
    // to one reference point, differing corners stretch it with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the widget (fractions of its own size) that its position places and that it
    // scales and turns about.
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchor reference point, in canvas units (the reference point
    // is the anchor rectangle interpolated at the pivot).
    Vector2 anchoredPosition{0, 0};
    // Canvas units added to the anchor rectangle's size: the plain size when the anchors
    // coincide, size offsets when they are apart.
    Vector2 sizeDelta{100, 100};
    // Local scale (1 = as laid out) and rotation about Z in degrees, from the object's Transform.
    Vector2 scale{1, 1};
    float rotationZ = 0;
};

// A widget resolved against its parent's rectangle.
struct ResolvedRect {
    // The widget's rectangle in its own frame (origin at the pivot, before scale and rotation).
    Rect local;
    // Maps the widget's own frame into its parent's own frame.
    Affine2 toParent;
};

// Resolves `fields` inside the parent's rectangle `parentLocal` (given in the parent's own frame).
ResolvedRect ResolveRect(const Rect& parentLocal, const RectFields& fields);

// True when `point` (in the space `toSpace` maps into, usually screen pixels) lies inside
// `local`, the rectangle in the widget's own frame; a widget squashed to zero size holds nothing.
bool RectContainsPoint(const Rect& local, const Affine2& toSpace, Vector2 point);

}  // namespace engine
