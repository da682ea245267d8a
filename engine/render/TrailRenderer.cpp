// SPDX-License-Identifier: MIT
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps a short list of timed positions and turns it into a camera-facing strip. OnEnable adds the
// component to the Renderer, and from then on Record maintains the list while AppendRibbon only
// reads it. Both must be given the same clock, since a point's age is `now` minus the time stored
// with it. Disabling takes the component out of the Renderer and empties the list.
void TrailRenderer::Describe(ComponentType<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("color", &TrailRenderer::color)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("additive", &TrailRenderer::additive)
        .Field("maxPoints", &TrailRenderer::maxPoints);
}

// Covers destruction while still registered, so the Renderer is not left with a dangling pointer;
// after OnDisable the flag is false and nothing happens here.
TrailRenderer::~TrailRenderer() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
}

void TrailRenderer::Awake() {
    if (maxPoints < 2 || maxPoints > 4096) {
        Log::Error("TrailRenderer on " + gameObject().Path() + ": maxPoints " +
                   std::to_string(maxPoints) + " is out of range 2..4096; using 64");
        maxPoints = 64;
    }
    // AppendRibbon divides by `time`, so it must be above zero; the negated test also catches NaN.
    if (!(time > 0.f)) time = 0.01f;
    points_.reserve(static_cast<size_t>(maxPoints));
}

// With no Renderer the flag stays false, and the later removal is skipped too.
void TrailRenderer::OnEnable() {
    if (Renderer* r = System<Renderer>()) {
        r->Add(this);
        registered_.value = true;
    }
}

void TrailRenderer::OnDisable() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
    registered_.value = false;
    // Without this, a trail enabled again elsewhere would stretch from its old place to the new
    // one.
    Clear();
}

// Points are stored oldest first, so the expired ones form a prefix and go in one erase. This runs
// before the `emitting` test, which lets an idle trail still shrink away.
void TrailRenderer::Record(float now) {
    size_t old = 0;
    while (old < points_.size() && now - points_[old].time > time) ++old;
    if (old) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(old));
    if (!emitting) return;
    Vector3 p = transform().position();
    // Measured from the last kept point, not the last call, so slow movement adds up until it
    // counts.
    if (!points_.empty() && Vector3::Distance(points_.back().position, p) < minVertexDistance)
        return;
    // When full, the oldest point makes room: the tail gets shorter and the list stays within
    // maxPoints.
    if (points_.size() >= static_cast<size_t>(maxPoints)) points_.erase(points_.begin());
    points_.push_back({p, now});
}

void TrailRenderer::AppendRibbon(std::vector<TrailVertex>& out, Vector3 cameraPosition,
                                 float now) const {
    // The head follows the object between kept points, so the trail never lags behind it.
    const Vector3 head = transform().position();
    // The distance test avoids a zero-length last segment, which would have no direction. When not
    // emitting, the ribbon stays where it was laid.
    const bool withHead =
        emitting && !points_.empty() && Vector3::Distance(points_.back().position, head) > 1e-4f;
    const size_t n = points_.size() + (withHead ? 1 : 0);
    if (n < 2) return;
    auto at = [&](size_t i) { return i < points_.size() ? points_[i].position : head; };
    auto timeAt = [&](size_t i) { return i < points_.size() ? points_[i].time : now; };
    // Newest (object end) first.
    for (size_t k = 0; k < n; ++k) {
        size_t i = n - 1 - k;
        Vector3 p = at(i);
        // Direction from the neighbours on both sides, or from one at the ends: with n = 3, point
        // 1 uses at(2) - at(0) and point 2 uses at(2) - at(1).
        Vector3 along = at(std::min(i + 1, n - 1)) - at(i > 0 ? i - 1 : 0);
        Vector3 side = Vector3::Cross(along, cameraPosition - p).Normalized();
        float t = Mathf::Clamp01((now - timeAt(i)) / time);
        // Half the width, as it is laid off to both sides: width 0.4, endWidth 0 and t 0.5 give w
        // = 0.1, a ribbon 0.2 across.
        float w = 0.5f * (width + (endWidth - width) * t);
        Color c = Color::Lerp(color, endColor, t);
        out.push_back({p - side * w, 0.f, c});
        out.push_back({p + side * w, 1.f, c});
    }
}

}  // namespace engine
