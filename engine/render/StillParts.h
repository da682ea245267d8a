// SPDX-License-Identifier: MIT
// Which parts of the 3D view stood still, for the kept still view (StillView.h). The Renderer
// notes each frame what every opaque mesh renderer is drawn with (its place, its mesh at the
// detail chosen, its look), and what the camera, the sun and the window are, and StillPlanner
// plans the frame: the kept view drawn again (with the meshes that have stood still for a few
// frames), used as it is, or not used. Any change to a mesh in the kept view, to the camera, the
// sun or the window's size has it drawn again once the camera has settled, and so does a mesh
// that has come to rest for long enough (until then it is drawn with the moving ones). A camera
// that moves in steps, standing for a few frames between them (a menu's sway stepped where the
// view is kept), has the view drawn again at each step at once. Pure bookkeeping, no GL, so a
// test can plan frames without one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Matrix4.h"
#include "engine/render/RenderList.h"

namespace engine {

class GpuMesh;
class Texture;
struct Material;

// The parts of a material that change its pixels.
struct SurfaceLook {
    Color color{};
    const Texture* texture = nullptr;
    Vector2 tiling{}, offset{};
    bool transparent = false, unlit = false;
    float specular = 0, shininess = 0;
    static SurfaceLook Of(const Material& m);
    bool operator==(const SurfaceLook&) const = default;
};

// What one mesh renderer was last drawn with, kept on it for the Renderer.
struct StillTrack {
    Matrix4 model;
    const GpuMesh* mesh = nullptr;
    SurfaceLook look;
    bool shadowed = false;  // casts `shadow`
    ShadowCommand shadow;
    uint32_t unchangedFrames = 0;  // frames drawn as the one before
    bool inView = false;           // drawn into the kept view now held
    // Notes this frame's drawing, with the shadow it casts (nullptr: none); true when it is as
    // the last frame's.
    bool Note(const Matrix4& model, const GpuMesh* mesh, const SurfaceLook& look,
              const ShadowCommand* shadow = nullptr);
};

class StillPlanner {
public:
    // Frames a mesh must have stood still before the view is drawn again with it: a mesh that
    // stops only for a moment (a bounce, a turn) does not redraw the view for it.
    static constexpr uint32_t kSettleFrames = 12;
    // Frames the camera must have stood still before the view is kept, and before a move of it
    // counts as a step (drawn again at once) rather than part of a sweep (drawn whole).
    static constexpr uint32_t kCameraSettleFrames = 2;

    // Starts a frame's notes.
    void BeginFrame();
    // A frame's opaque mesh, after its track has noted the frame (`unchanged`: StillTrack::Note).
    void Saw(const StillTrack& track, bool unchanged);
    // A mesh renderer is no longer drawn (disabled, destroyed): the kept view must lose it.
    void Left(StillTrack& track);
    // The plan for the frame, once every mesh was seen; `usable`: the device can keep a view.
    // Sets the `still` of each of `list.opaque`, whose tracks are `tracks` (one each).
    void Plan(RenderList& list, const std::vector<StillTrack*>& tracks, int width, int height,
              bool usable);

private:
    bool viewHeld_ = false;
    uint32_t members_ = 0;  // meshes in the kept view
    uint32_t membersSeen_ = 0;
    bool memberChanged_ = false;
    bool memberLeft_ = false;
    uint32_t cameraSteady_ = 0;  // frames the camera has stood as it is
    bool haveLast_ = false;
    RenderCamera lastCamera_;
    RenderLight lastLight_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace engine
