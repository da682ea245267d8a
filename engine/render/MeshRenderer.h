// SPDX-License-Identifier: MIT
// MeshRenderer: draws a mesh named in the table of mesh builders (a built-in shape, or one the
// program registers) on its object, with a material that is its own or shared by name with other
// MeshRenderers. Registers with the Renderer while enabled; without a Renderer it still builds its
// mesh on the CPU.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshData.h"
#include "engine/render/NotCopied.h"
#include "engine/render/StillParts.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class GpuMesh;

class MeshRenderer : public ComponentBase<MeshRenderer> {
public:
    static void Describe(ComponentType<MeshRenderer>& t);

    // "box", "sphere", "cylinder", "capsule", "plane", "cone" (unit-sized, see Shapes.h) or a
    // mesh the program registered (MeshBuilders.h), built from `meshParams`.
    std::string mesh = "box";
    // The fields the named builder reads, as the scene sets them beside "mesh".
    MeshParams meshParams;

    // The material, as the scene sets it; it is made when the component wakes. At run time
    // change it through material() / sharedMaterial() (writing these fields then does nothing).
    Color color{1, 1, 1, 1};
    std::string texture;   // procedural texture name (TextureGen.h), "" for plain colour
    Vector2 tiling{1, 1};  // repeats per UV unit
    Vector2 offset{0, 0};  // UV offset, in repeats
    bool transparent = false;
    bool unlit = false;
    float specular = 0.f;      // highlight strength 0..1 (ball about 0.5)
    float shininess = 32.f;    // highlight tightness, 8 broad .. 128 tight
    std::string materialName;  // scene field "material": shared by that name; "" for its own

    // Blob shadow on the ground under the object (the ball).
    bool castShadow = false;
    // Ground height in the frame of the object's top-most ancestor (the course root; the world
    // for a root object), units.
    float shadowGroundY = 0.f;
    // Slope of that ground, degrees: it rises towards +Z (a green tilted up by the course's
    // slope, 0..10; 0: level).
    float shadowGroundPitch = 0.f;
    float shadowSize = 0.f;       // diameter, units; 0: 1.1 x the larger of the X, Z scales
    float shadowStrength = 0.4f;  // darkness 0..1 when resting on the ground

    ~MeshRenderer() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Makes the material and the CPU mesh if not made yet (Awake does; the Renderer calls it
    // for a renderer that is enabled before it wakes).
    void Prepare();

    // The material this renderer draws with, shared with every renderer of the same material
    // name: writing it changes them all.
    Material& sharedMaterial();
    // This renderer's own material: on first call a renderer that shares one gets a private
    // copy, so writes change only this object.
    Material& material();
    bool UsesSharedMaterial() const { return material_.shared; }
    // Changes the texture of this renderer's own material (a load-time kind of change: looks
    // the name up). "" shows the plain colour.
    void SetTexture(const std::string& name);

    // The mesh on the CPU as it is drawn (built when the component wakes); nullptr for an
    // unknown mesh name.
    const MeshData* meshData() const { return meshData_.get(); }
    // Key that identifies the geometry (same key, same triangles), for sharing GPU copies.
    const std::string& geometryKey() const { return geometryKey_; }

    // Set by the Renderer when it registers this component.
    const GpuMesh* gpuMesh = nullptr;
    // Kept by the Renderer: what this renderer was last drawn with, for the kept still view.
    NotCopied<StillTrack> stillTrack;

private:
    void EnsureMaterial();
    void EnsureMesh();

    // A clone keeps the look the original has now: the same shared material, or a copy of its
    // own one.
    struct MaterialSlot {
        std::shared_ptr<Material> ptr;
        bool shared = false;
        MaterialSlot() = default;
        MaterialSlot(const MaterialSlot& o)
            : ptr(o.shared || !o.ptr ? o.ptr : std::make_shared<Material>(*o.ptr)),
              shared(o.shared) {}
        MaterialSlot& operator=(const MaterialSlot& o) {
            if (this != &o) *this = MaterialSlot(o);
            return *this;
        }
        MaterialSlot& operator=(MaterialSlot&&) = default;
    };

    MaterialSlot material_;
    std::shared_ptr<const MeshData> meshData_;
    std::string geometryKey_;
    NotCopied<bool> registered_;
};

}  // namespace engine
