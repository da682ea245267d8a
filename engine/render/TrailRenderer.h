// SPDX-License-Identifier: MIT
// TrailRenderer: a ribbon behind a moving object (the ball's trail): its positions of the last
// `time` seconds of game time, drawn as a camera-facing strip that narrows and fades towards the
// tail. Recorded by the Renderer after the per-frame calls; Clear() empties it (ball respawned).
#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/NotCopied.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct TrailVertex;

class TrailRenderer : public ComponentBase<TrailRenderer> {
public:
    static void Describe(ComponentType<TrailRenderer>& t);

    float time = 0.5f;               // seconds a point stays (typically 0.3..1)
    float width = 0.4f;              // units, at the object
    float endWidth = 0.f;            // units, at the tail
    Color color{1, 1, 1, 0.7f};      // at the object
    Color endColor{1, 1, 1, 0};      // at the tail; alpha 0 fades out
    float minVertexDistance = 0.1f;  // units the object moves before a new point is kept
    bool emitting = true;            // false: keeps no new points, the old ones fade away
    bool additive = false;
    int maxPoints = 64;  // room taken at wake-up (2..4096)

    ~TrailRenderer() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Removes every point; the trail starts again from where the object is next.
    void Clear() { points_.clear(); }
    int PointCount() const { return static_cast<int>(points_.size()); }

    // Drops points older than `time` and keeps the object's position when it has moved far
    // enough; `now` is game time in seconds.
    void Record(float now);
    // Appends the ribbon as a triangle strip (two vertices per point, object end first);
    // nothing when there are fewer than two points.
    void AppendRibbon(std::vector<TrailVertex>& out, Vector3 cameraPosition, float now) const;

private:
    struct Point {
        Vector3 position;
        float time;
    };
    std::vector<Point> points_;  // oldest first
    NotCopied<bool> registered_;
};

}  // namespace engine
