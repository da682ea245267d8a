// SPDX-License-Identifier: MIT
#include "engine/render/StillParts.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {
namespace {

bool SameMatrix(const Matrix4& a, const Matrix4& b) {
    // Exact comparison without a tolerance, so even a slow drift counts as movement on each frame
    // that changes a value.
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

}  // namespace

SurfaceLook SurfaceLook::Of(const Material& m) {
    // The values follow the order of SurfaceLook's fields, so a field added or moved there must be
    // matched here. The texture is compared by pointer, not by its contents.
    return {m.color,       m.texture, m.tiling,   m.offset,
            m.transparent, m.unlit,   m.specular, m.shininess};
}

bool StillTrack::Note(const Matrix4& newModel, const GpuMesh* newMesh, const SurfaceLook& newLook,
                      const ShadowCommand* newShadow) {
    // A switch to another detail level changes the mesh pointer and so counts as a change. The
    // shadows are compared only when both frames have one.
    const bool same = SameMatrix(model, newModel) && mesh == newMesh && look == newLook &&
                      shadowed == (newShadow != nullptr) && (!newShadow || shadow == *newShadow);
    if (same) {
        // Stops at the maximum, since wrapping to 0 would make a long settled mesh look as if it
        // had just moved.
        if (unchangedFrames < UINT32_MAX) ++unchangedFrames;
    } else {
        model = newModel;
        mesh = newMesh;
        look = newLook;
        shadowed = newShadow != nullptr;
        if (newShadow) shadow = *newShadow;
        unchangedFrames = 0;
    }
    return same;
}

void StillPlanner::BeginFrame() {
    // memberLeft_ is not reset here: Left may be called before the frame's notes start, so Plan
    // clears it once it has used it.
    membersSeen_ = 0;
    memberChanged_ = false;
}

void StillPlanner::Saw(const StillTrack& track, bool unchanged) {
    // A mesh outside the kept view is drawn separately, so its movement does not spoil that view.
    if (!track.inView) return;
    ++membersSeen_;
    if (!unchanged) memberChanged_ = true;
}

void StillPlanner::Left(StillTrack& track) {
    if (!track.inView) return;
    // Makes a second call for the same track do nothing. members_ needs no correction, as
    // memberLeft_ rules out Reuse and Plan then counts afresh.
    track.inView = false;
    memberLeft_ = true;
}

void StillPlanner::Plan(RenderList& list, const std::vector<StillTrack*>& tracks, int width,
                        int height, bool usable) {
    const bool one = list.cameras.size() == 1 && list.cameras.front().clear;
    const bool blurred = list.blur.enabled && list.blur.strength > 0.f;
    bool stepped = false;
    if (!usable || !one || blurred) {
        // Forgetting the last camera makes the next usable frame start from a count of 0, not as a
        // step.
        haveLast_ = false;
        cameraSteady_ = 0;
    } else {
        const RenderCamera& cam = list.cameras.front();
        const bool same = haveLast_ && SameCamera(cam, lastCamera_) &&
                          SameLight(list.light, lastLight_) && width == lastWidth_ &&
                          height == lastHeight_;
        // A move after the camera has stood is a step: the view is drawn again at once.
        stepped = !same && haveLast_ && cameraSteady_ >= kCameraSettleFrames;
        // Must follow the step test, which needs the count from before this move. A camera moving
        // on two frames in a row is thus a step on the first at most; on the second the count is 0
        // and the view is not kept.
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
    const bool steady = cameraSteady_ >= kCameraSettleFrames || stepped;
    // One steady frame is enough here, less than a fresh view needs, so a view redrawn for a step
    // can be reused on the very next frame.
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
            // A member that moves has a count of 0, so it costs one redraw without it and is then
            // drawn apart; after 12 unchanged frames it causes another redraw and rejoins. On
            // Reuse this is skipped, because the held picture still contains the same meshes.
            t->inView = redraw && t->unchangedFrames >= kSettleFrames;
            members_ += t->inView ? 1 : 0;
        }
    }
    // Tracks and opaque commands are paired by index. These flags must be set before the shadows
    // below, which copy their caster's; a shadow without a valid caster index is never still.
    for (size_t i = 0; i < list.opaque.size() && i < tracks.size(); ++i)
        list.opaque[i].still = tracks[i]->inView;
    // A still mesh's shadow is as still as the mesh (its track notes the shadow too).
    for (ShadowCommand& s : list.shadows)
        s.still = s.caster >= 0 && static_cast<size_t>(s.caster) < list.opaque.size() &&
                  list.opaque[static_cast<size_t>(s.caster)].still;
}

}  // namespace engine
