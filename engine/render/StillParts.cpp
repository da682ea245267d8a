#include "engine/render/StillParts.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {
namespace {

bool SameMatrix(const Matrix4& a, const Matrix4& b) {
    return std::equal(a.Data(), a.Data() + 16, b.Data());
}

// Everything of a camera but its pose.
bool SameLens(const RenderCamera& a, const RenderCamera& b) {
    return SameMatrix(a.projection, b.projection) && a.skyGradient == b.skyGradient &&
           a.clearColor == b.clearColor && a.skyTop == b.skyTop && a.skyBottom == b.skyBottom &&
           a.clear == b.clear;
}

bool SameCamera(const RenderCamera& a, const RenderCamera& b) {
    return SameLens(a, b) && SameMatrix(a.view, b.view) && a.position == b.position &&
           a.right == b.right && a.up == b.up;
}

bool SameLight(const RenderLight& a, const RenderLight& b) {
    return a.towardSun == b.towardSun && a.color == b.color && a.intensity == b.intensity &&
           a.ambientSky == b.ambientSky && a.ambientGround == b.ambientGround;
}

// Where a point lands in pixels, false behind the camera.
bool OnScreen(const Matrix4& viewProj, Vector3 p, int width, int height, float& x, float& y) {
    float w = viewProj(3, 0) * p.x + viewProj(3, 1) * p.y + viewProj(3, 2) * p.z + viewProj(3, 3);
    if (w <= 1e-4f) return false;
    Vector3 ndc = viewProj.ProjectPoint(p);
    x = ndc.x * 0.5f * static_cast<float>(width);
    y = ndc.y * 0.5f * static_cast<float>(height);
    return true;
}

}  // namespace

SurfaceLook SurfaceLook::Of(const Material& m) {
    return {m.color,       m.texture, m.tiling,   m.offset,
            m.transparent, m.unlit,   m.specular, m.shininess};
}

bool StillTrack::Note(const Matrix4& newModel, const GpuMesh* newMesh, const SurfaceLook& newLook) {
    const bool same = SameMatrix(model, newModel) && mesh == newMesh && look == newLook;
    if (same) {
        if (unchangedFrames < UINT32_MAX) ++unchangedFrames;
    } else {
        model = newModel;
        mesh = newMesh;
        look = newLook;
        unchangedFrames = 0;
    }
    return same;
}

void StillPlanner::BeginFrame() {
    membersSeen_ = 0;
    memberChanged_ = false;
}

void StillPlanner::Saw(const StillTrack& track, bool unchanged) {
    if (!track.inView) return;
    ++membersSeen_;
    if (!unchanged) memberChanged_ = true;
}

void StillPlanner::Left(StillTrack& track) {
    if (!track.inView) return;
    track.inView = false;
    memberLeft_ = true;
}

void StillPlanner::HoldCamera(RenderCamera& cam, const std::vector<DrawCommand>& points, int width,
                              int height) {
    if (holdCamera_ && haveHeld_ && SameLens(cam, held_)) {
        const Matrix4 heldViewProj = held_.projection * held_.view;
        const Matrix4 viewProj = cam.projection * cam.view;
        float drift = 0;
        for (const DrawCommand& c : points) {
            float hx, hy, x, y;
            const Vector3 p = c.model.GetPosition();
            if (!OnScreen(heldViewProj, p, width, height, hx, hy) ||
                !OnScreen(viewProj, p, width, height, x, y)) {
                drift = kSlowDriftPixels;  // a point crossing behind the camera: no drift
                break;
            }
            drift = std::max({drift, std::fabs(x - hx), std::fabs(y - hy)});
        }
        if (drift < kHoldPixels) {
            cam = held_;
            return;
        }
        // A drift moves on in steps, each drawn into the kept view at once; a camera that jumps
        // or sweeps is drawn whole until it stands.
        stepped_ = drift < kSlowDriftPixels;
    }
    held_ = cam;
    haveHeld_ = true;
}

void StillPlanner::Plan(RenderList& list, const std::vector<StillTrack*>& tracks, int width,
                        int height, bool usable) {
    const bool one = list.cameras.size() == 1 && list.cameras.front().clear;
    const bool blurred = list.blur.enabled && list.blur.strength > 0.f;
    if (!usable || !one || blurred) {
        haveLast_ = false;
        haveHeld_ = false;
        cameraSteady_ = 0;
    } else {
        const RenderCamera& cam = list.cameras.front();
        const bool same = haveLast_ && SameCamera(cam, lastCamera_) &&
                          SameLight(list.light, lastLight_) && width == lastWidth_ &&
                          height == lastHeight_;
        cameraSteady_ = same ? cameraSteady_ + 1 : 0;
        lastCamera_ = cam;
        lastLight_ = list.light;
        lastWidth_ = width;
        lastHeight_ = height;
        haveLast_ = true;
    }

    bool settledOutside = false;  // a mesh at rest long enough to join the kept view
    for (const StillTrack* t : tracks)
        if (!t->inView && t->unchangedFrames >= kSettleFrames) {
            settledOutside = true;
            break;
        }
    const bool steady = cameraSteady_ >= kCameraSettleFrames || (stepped_ && haveLast_);
    stepped_ = false;
    if (haveLast_ && viewHeld_ && cameraSteady_ > 0 && !memberChanged_ && !memberLeft_ &&
        membersSeen_ == members_ && !settledOutside) {
        list.still = StillPlan::Reuse;
    } else if (steady) {
        list.still = StillPlan::Redraw;
    } else {
        list.still = StillPlan::Off;
    }
    viewHeld_ = list.still != StillPlan::Off;
    memberLeft_ = false;

    if (list.still != StillPlan::Reuse) {
        members_ = 0;
        const bool redraw = list.still == StillPlan::Redraw;
        for (StillTrack* t : tracks) {
            t->inView = redraw && t->unchangedFrames >= kSettleFrames;
            members_ += t->inView ? 1 : 0;
        }
    }
    for (size_t i = 0; i < list.opaque.size() && i < tracks.size(); ++i)
        list.opaque[i].still = tracks[i]->inView;
}

}  // namespace engine
