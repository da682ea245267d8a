// SPDX-License-Identifier: MIT
// Where things show on screen, in pixels from the bottom-left: a laid-out widget's rectangle
// and a world point seen through the game's camera. For the tests that check what covers what.
#pragma once

#include <algorithm>

#include "engine/core/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"

namespace onscreen {

struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(engine::Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool Holds(engine::Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool Overlaps(const Bounds& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

// A laid-out widget's rectangle (or a part of it, in the widget's own units).
inline Bounds Of(const engine::RectTransform& rt, const engine::Rect& r) {
    Bounds b;
    for (engine::Vector2 c :
         {engine::Vector2{r.x, r.y}, engine::Vector2{r.x + r.width, r.y},
          engine::Vector2{r.x, r.y + r.height}, engine::Vector2{r.x + r.width, r.y + r.height}})
        b.Add(rt.layout().toScreen.Apply(c));
    return b;
}
inline Bounds Of(const engine::RectTransform& rt) { return Of(rt, rt.rect()); }

// A world point on a width x height screen.
inline engine::Vector2 Of(const engine::Camera& cam, engine::Vector3 world, int width, int height) {
    engine::Vector3 ndc =
        (cam.ProjectionMatrix(float(width) / float(height)) * cam.ViewMatrix()).ProjectPoint(world);
    return {(ndc.x + 1) / 2 * float(width), (ndc.y + 1) / 2 * float(height)};
}

}  // namespace onscreen
