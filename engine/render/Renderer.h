// SPDX-License-Identifier: MIT
// The 3D drawing system, owned by the engine that runs it. The render components of that engine's
// scene register with it while enabled (found through Component::System); LateUpdate moves particles and records trails, Render turns
// the components into a RenderList for the RenderDevice. Widgets come after it, sharp over any
// blur: a later system, or the overlay callback at the end of Render.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderList.h"
#include "engine/render/StillParts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class TrailRenderer;
class BlurEffect;
struct Material;

class Renderer : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs the window's GL context current. msaaSamples: multisampling of the 3D view (4 is
    // usual; 0 off; by default what the GL can afford). offscreenWindow, deferPrograms: see
    // RenderDevice::Init (deferred programs are built while a scene is held back, a step a
    // frame, or before the first 3D view is drawn).
    // False, logged, when the GL cannot draw; the Renderer then draws nothing.
    bool Init(int msaaSamples = RenderDevice::kSamplesForThisGL, bool offscreenWindow = false,
              bool deferPrograms = false);
    bool Ready() const { return device_.Ready(); }

    // Engine calls.
    void SceneChanged(Scene* scene) override;
    // A slice a frame of what the held scene's activation would otherwise do at once: a step of
    // the programs' building, a texture (its pixels made on worker threads), a batch of mesh
    // renderers' materials and meshes, a course mesh put on the GPU.
    bool PrepareScene(Scene& pending) override;
    void LateUpdate(Scene& scene) override;
    void Render(Scene& scene, int width, int height) override;

    // Drawn right after the 3D view, on the window framebuffer (widgets that are not a system
    // of their own). The callback gets the window size in pixels.
    using Overlay = std::function<void(int width, int height)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // Registration, called by the components from OnEnable / OnDisable.
    void Add(MeshRenderer* c);
    void Remove(MeshRenderer* c);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* c);
    void Remove(Light* c);
    void Add(ParticleSystem* c);
    void Remove(ParticleSystem* c);
    void Add(TrailRenderer* c);
    void Remove(TrailRenderer* c);
    void Add(BlurEffect* c);
    void Remove(BlurEffect* c);

    // Looks up the material's texture by name (load time only).
    void ResolveTexture(Material& m);

    RenderDevice& device() { return device_; }
    // Whether the still part of the view is kept between frames (RenderDevice::KeepsStillView).
    bool KeepsStillView() const { return device_.KeepsStillView(); }
    // The list of the last frame drawn (for tests and the benchmark).
    const RenderList& lastList() const { return list_; }
    size_t MeshRendererCount() const { return meshes_.size(); }
    // Course meshes on the GPU, and the other meshes built from a scene's fields (domes); kept
    // from scene to scene while a scene uses them.
    size_t CourseMeshCount() const { return courseMeshes_.size(); }

private:
    void Resolve(MeshRenderer* c);
    // The GPU copy of a course mesh (or another mesh built from fields, which is not one of the
    // device's shapes), uploaded on first request; nullptr when it is empty.
    const GpuMesh* CourseMesh(MeshRenderer& c);
    bool BuiltFromFields(const MeshRenderer& c) const;
    void Resolve(ParticleSystem* c);
    void BuildList(int width, int height);
    // A prepared scene goes live: textures and course meshes that only the scene before used
    // are freed.
    void KeepOnlyWhatPreparedSceneUses();

    RenderDevice device_;
    RenderList list_;
    StillPlanner still_;
    std::vector<StillTrack*> opaqueTracks_;  // one for each of list_.opaque
    Overlay overlay_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<BlurEffect*> blurs_;
    // GPU copies of course meshes and other meshes built from fields, by their geometry key.
    std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> courseMeshes_;
    // What the scene being prepared needs, and how far the preparation has come.
    uint64_t preparing_ = 0;  // Scene::serial() of the scene being prepared
    std::vector<std::string> preparingTextures_;
    size_t prepared_ = 0;
    std::vector<MeshRenderer*> preparingMeshes_;
    size_t meshesPrepared_ = 0;
};

// Registers every component type of the 3D drawing with the registry.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
