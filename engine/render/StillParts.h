// Which parts of the 3D view stood still, for the kept still view (StillView.h). The Renderer
// notes each frame what every opaque mesh renderer is drawn with (its place, its mesh at the
// detail chosen, its look), and what the camera, the sun and the window are, and StillPlanner
// plans the frame: the kept view drawn again (with the meshes that have stood still for a few
// frames), used as it is, or not used. Any change to a mesh in the kept view, to the camera, the
// sun or the window's size has it drawn again once the camera has settled, and so does a mesh
// that has come to rest for long enough (until then it is drawn with the moving ones). Pure bookkeeping, no GL, so a test can plan frames without one.
//
// The camera can be held as well: where the kept view is used, a camera that drifts slowly (a
// menu's sway) is drawn where it was until it has moved half a pixel somewhere on screen, so the
// view is kept for the frames in between instead of being drawn whole every frame; when it moves
// on, the view is drawn again at once.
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
    uint32_t unchangedFrames = 0;  // frames drawn as the one before
    bool inView = false;           // drawn into the kept view now held
    // Notes this frame's drawing; true when it is as the last frame's.
    bool Note(const Matrix4& model, const GpuMesh* mesh, const SurfaceLook& look);
};

class StillPlanner {
public:
    // Frames a mesh must have stood still before the view is drawn again with it: a mesh that
    // stops only for a moment (a bounce, a turn) does not redraw the view for it.
    static constexpr uint32_t kSettleFrames = 12;
    // Frames the camera must have stood still before the view is kept.
    static constexpr uint32_t kCameraSettleFrames = 2;
    // How far on screen a held camera may drift before it is drawn where it is, pixels.
    static constexpr float kHoldPixels = 0.5f;
    // A camera that moves less than this in a frame drifts (more: it jumps or sweeps), pixels.
    static constexpr float kSlowDriftPixels = 4.f;

    // Whether the camera may be held (the device keeps a still view). Off by default.
    void SetHoldCamera(bool hold) { holdCamera_ = hold; }

    // Starts a frame's notes.
    void BeginFrame();
    // A frame's opaque mesh, after its track has noted the frame (`unchanged`: StillTrack::Note).
    void Saw(const StillTrack& track, bool unchanged);
    // A mesh renderer is no longer drawn (disabled, destroyed): the kept view must lose it.
    void Left(StillTrack& track);
    // Puts the held camera in place of `cam` while `cam` is within kHoldPixels of it at every
    // point in `points` (world positions, a view of width x height pixels); else holds `cam`.
    void HoldCamera(RenderCamera& cam, const std::vector<DrawCommand>& points, int width,
                    int height);
    // The plan for the frame, once every mesh was seen; `usable`: the device can keep a view.
    // Sets the `still` of each of `list.opaque`, whose tracks are `tracks` (one each).
    void Plan(RenderList& list, const std::vector<StillTrack*>& tracks, int width, int height,
              bool usable);

private:
    bool holdCamera_ = false;
    bool viewHeld_ = false;
    uint32_t members_ = 0;  // meshes in the kept view
    uint32_t membersSeen_ = 0;
    bool memberChanged_ = false;
    bool memberLeft_ = false;
    uint32_t cameraSteady_ = 0;
    bool haveLast_ = false;
    RenderCamera lastCamera_;
    RenderLight lastLight_;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool haveHeld_ = false;
    bool stepped_ = false;  // the held camera moved on to where the camera is
    RenderCamera held_;
};

}  // namespace engine
