// SPDX-License-Identifier: MIT
// Polygon distance: nearest edge distance, signed by a crossing-number inside test.
#include "engine/ui/ShapeSdf.h"

namespace engine::sdf {

// Walks the edges once, keeping the smallest squared distance and flipping the inside flag at each
// edge crossed to the right of the point; fewer than three corners gives a large positive
// distance, meaning far outside.
float Polygon(Vector2 p, std::initializer_list<Vector2> corners) {
    const Vector2* v = corners.begin();
    size_t n = corners.size();
    if (n < 3) return 1e9f;
    float best = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i];
        Vector2 w = p - v[i];
        // The floor on the divisor avoids 0/0 when two neighbouring corners coincide.
        float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.f, 1.f);
        Vector2 b = w - e * h;
        best = std::min(best, Dot(b, b));
        bool aboveI = p.y >= v[i].y, aboveJ = p.y >= v[j].y;
        // Differing sides also mean e.y is not zero, so horizontal edges never reach the division.
        if (aboveI != aboveJ) {
            float xCross = v[i].x + (p.y - v[i].y) * e.x / e.y;
            if (p.x < xCross) inside = !inside;
        }
    }
    float d = std::sqrt(best);
    return inside ? -d : d;
}

}  // namespace engine::sdf
