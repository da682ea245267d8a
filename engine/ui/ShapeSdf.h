// SPDX-License-Identifier: MIT
// Signed distance functions of the few primitives the built-in sprites are drawn from: circles,
// rounded boxes, capsules, arcs and polygons (negative inside, in the units of the point given).
// SpriteShapes.cpp composes icons from them; SpriteAtlas turns distances into antialiased
// coverage once at start, so nothing here runs per frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/Vector.h"

namespace engine::sdf {

inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(Vector2 a) { return std::sqrt(Dot(a, a)); }

inline float Circle(Vector2 p, Vector2 centre, float radius) { return Len(p - centre) - radius; }

// Box of half size `half` about `centre` with corners rounded by `radius` (radius <= half).
inline float RoundBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    Vector2 q{std::fabs(p.x - centre.x) - half.x + radius,
              std::fabs(p.y - centre.y) - half.y + radius};
    Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// A line from a to b thickened by `radius`, with round ends.
inline float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.f, 1.f);
    return Len(pa - ba * h) - radius;
}

// A ring of mid radius `radius` and half thickness `halfWidth`.
inline float Ring(Vector2 p, Vector2 centre, float radius, float halfWidth) {
    return std::fabs(Len(p - centre) - radius) - halfWidth;
}

// An arc with round ends: mid radius `radius`, half thickness `halfWidth`, spanning
// `halfAperture` degrees either side of the direction `facingDeg` (0 = +X, counter-clockwise).
inline float Arc(Vector2 p, Vector2 centre, float radius, float halfWidth, float facingDeg,
                 float halfAperture) {
    const float toRad = 3.14159265f / 180.f;
    // Turn the point so the arc's middle lies along +Y, then fold it about the Y axis.
    float rot = (90.f - facingDeg) * toRad;
    Vector2 d = p - centre;
    Vector2 q{d.x * std::cos(rot) - d.y * std::sin(rot), d.x * std::sin(rot) + d.y * std::cos(rot)};
    q.x = std::fabs(q.x);
    Vector2 sc{std::sin(halfAperture * toRad), std::cos(halfAperture * toRad)};
    float dist = (sc.y * q.x > sc.x * q.y) ? Len(q - sc * radius) : std::fabs(Len(q) - radius);
    return dist - halfWidth;
}

// Exact distance to a simple polygon given by its corners in order (either winding).
float Polygon(Vector2 p, std::initializer_list<Vector2> corners);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Union(std::initializer_list<float> ds) { return std::min(ds); }
inline float Subtract(float from, float cut) { return std::max(from, -cut); }
inline float Intersect(float a, float b) { return std::max(a, b); }

// Turns the point about `centre` by -degrees, which turns the shape sampled with it by +degrees.
inline Vector2 Rotated(Vector2 p, Vector2 centre, float degrees) {
    float r = -degrees * 3.14159265f / 180.f;
    Vector2 d = p - centre;
    return {centre.x + d.x * std::cos(r) - d.y * std::sin(r),
            centre.y + d.x * std::sin(r) + d.y * std::cos(r)};
}

}  // namespace engine::sdf
