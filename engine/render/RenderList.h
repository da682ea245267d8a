// SPDX-License-Identifier: MIT
// One frame's worth of drawing, with no reference to the scene: cameras, the sun, mesh draws,
// blob shadows, particles and trails, and the blur. The scene's Renderer fills it each frame from
// its components; RenderDevice draws it. Vectors are cleared, not freed, so a steady frame
// allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"

namespace engine {

class GpuMesh;
class Texture;
struct Material;

struct RenderCamera {
    Matrix4 view;
    Matrix4 projection;
    Vector3 position;
    Vector3 right{1, 0, 0}, up{0, 1, 0};  // world axes of the camera, for camera-facing quads
    bool skyGradient = true;              // gradient backdrop; otherwise a flat clear colour
    Color clearColor{0.5f, 0.75f, 0.95f, 1};
    Color skyTop{0.36f, 0.66f, 0.96f, 1};
    Color skyBottom{0.80f, 0.92f, 1.0f, 1};
    bool clear = true;  // false: draws over what earlier cameras drew (depth is still cleared)
};

struct RenderLight {
    // Defaults give a surface facing the sun about 1.1 x its own colour, one facing away about
    // 0.4 x: bright, with readable shape.
    Vector3 towardSun = Vector3{-0.35f, 0.85f, -0.4f}.Normalized();  // unit, surface to sun
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 0.75f;
    Color ambientSky{0.42f, 0.46f, 0.54f, 1};
    Color ambientGround{0.26f, 0.25f, 0.22f, 1};
};

struct DrawCommand {
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model;
    float depth = 0;     // distance to the camera, for sorting transparent draws
    bool still = false;  // drawn into the kept still view rather than each frame
};

// A soft dark disc lying on the ground under an object.
struct ShadowCommand {
    Matrix4 model;  // places the unit plane: on the ground, sized to the object
    float alpha = 0.35f;
    int caster = -1;     // the casting mesh's place in RenderList::opaque (-1: a transparent one)
    bool still = false;  // cast by a mesh of the kept still view, and drawn into it
    bool operator==(const ShadowCommand& o) const {
        return std::equal(model.Data(), model.Data() + 16, o.model.Data()) && alpha == o.alpha;
    }
};

struct ParticleInstance {
    Vector3 position;
    float size;  // quad edge, engine units
    Color color;
};
struct ParticleBatch {
    uint32_t first = 0, count = 0;  // range in RenderList::particles
    bool additive = false;
    const Texture* texture = nullptr;  // nullptr: the soft blob
};

struct TrailVertex {
    Vector3 position;
    float across;  // 0 on one edge of the ribbon, 1 on the other
    Color color;
};
struct TrailBatch {
    uint32_t first = 0, count = 0;  // triangle-strip range in RenderList::trailVertices
    bool additive = false;
};

struct BlurSettings {
    bool enabled = false;
    // Gaussian sigma in pixels of a 960-pixel-tall view (scaled with the real height);
    // typically 4..12, up to about 20.
    float strength = 8.f;
};

// What the frame does with the kept still view (StillView.h, StillParts.h): nothing, the view
// drawn whole each frame; draws the still meshes (and their shadows) into it again; uses it as
// it is. Either way the meshes not marked still, and everything else, are drawn over it.
enum class StillPlan { Off, Redraw, Reuse };

struct RenderList {
    std::vector<RenderCamera> cameras;  // in drawing order
    RenderLight light;
    std::vector<DrawCommand> opaque;
    std::vector<DrawCommand> transparent;
    std::vector<ShadowCommand> shadows;
    std::vector<ParticleInstance> particles;
    std::vector<ParticleBatch> particleBatches;
    std::vector<TrailVertex> trailVertices;
    std::vector<TrailBatch> trails;
    BlurSettings blur;
    StillPlan still = StillPlan::Off;

    void Clear() {
        cameras.clear();
        opaque.clear();
        transparent.clear();
        shadows.clear();
        particles.clear();
        particleBatches.clear();
        trailVertices.clear();
        trails.clear();
        light = RenderLight{};
        blur = BlurSettings{};
        still = StillPlan::Off;
    }
};

}  // namespace engine
