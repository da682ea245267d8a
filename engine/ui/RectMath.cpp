// SPDX-License-Identifier: MIT
// Rectangle resolution and hit testing for widgets; see RectMath.h for the frames involved.
#include "engine/ui/RectMath.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

// Resolves a widget's rectangle against its parent and tests points against the result.
// ResolveRect yields a rectangle around the pivot and a map to the parent's frame;
// RectContainsPoint goes the other way, inverting a map to test the point in the widget's unturned
// frame.
Affine2 Affine2::Rotate(float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

bool Affine2::Invertible() const { return std::fabs(Determinant()) > 1e-12f; }

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) <= 1e-12f) return Identity();
    float inv = 1.f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The inverse translation is the inverse linear part applied to the negated offset, so r.a to
    // r.d must be filled in first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

ResolvedRect ResolveRect(const Rect& parent, const RectFields& f) {
    Vector2 anchorLo{parent.x + f.anchorMin.x * parent.width,
                     parent.y + f.anchorMin.y * parent.height};
    Vector2 anchorHi{parent.x + f.anchorMax.x * parent.width,
                     parent.y + f.anchorMax.y * parent.height};
    // With a parent 800 wide at x 0, anchors 0.25 and 0.75 and sizeDelta.x -20, the width is 600 -
    // 200 - 20 = 380; a pivot of 0.5 puts the reference at 400.
    Vector2 size = anchorHi - anchorLo + f.sizeDelta;
    Vector2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * f.pivot.x,
                      anchorLo.y + (anchorHi.y - anchorLo.y) * f.pivot.y};
    Vector2 pivotAt = reference + f.anchoredPosition;

    ResolvedRect out;
    out.local = {-f.pivot.x * size.x, -f.pivot.y * size.y, size.x, size.y};
    Affine2 placed = Affine2::Translate(pivotAt);
    if (f.rotationZ != 0) placed = placed * Affine2::Rotate(f.rotationZ);
    out.toParent = placed * Affine2::Scale(f.scale.x, f.scale.y);
    return out;
}

bool RectContainsPoint(const Rect& local, const Affine2& toSpace, Vector2 point) {
    if (!toSpace.Invertible() || local.width <= 0 || local.height <= 0) return false;
    return local.Contains(toSpace.Inverse().Apply(point));
}

}  // namespace engine
