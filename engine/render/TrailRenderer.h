// TrailRenderer: a ribbon behind a moving object (the ball's trail). The object's positions are
// kept for `time` seconds of game time and drawn as a camera-facing strip that narrows and
// fades from the object back to the oldest point. Recorded by the Renderer after the frame's
// per-frame calls; a paused game leaves it as it is. Clear() empties it (ball put back on tee).
//
// Scene fields (units): time (s, typically 0.3..1), width (at the object, units), endWidth (at
// the tail), color (at the object), endColor (at the tail, alpha 0 to fade out),
// minVertexDistance (units between kept points, typically 0.1), emitting, additive, maxPoints.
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

    float time = 0.5f;
    float width = 0.4f;
    float endWidth = 0.f;
    Color color{1, 1, 1, 0.7f};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool additive = false;
    int maxPoints = 64;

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
