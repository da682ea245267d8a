// SPDX-License-Identifier: MIT
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldMatrix.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<T*>& v, T* c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}
template <class T>
void RemoveFrom(std::vector<T*>& v, T* c) {
    // Order is kept: the first Light and camera order must not change under the game's feet.
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) v.erase(it);
}

// A blob shadow lies on the ground plane y = groundY of the object's top-most ancestor, the
// course root (so it follows the course's tilt but not a rolling parent), pitched up by the
// ground's slope, a little away from the
// sun as a real shadow would fall; it fades as the object rises and goes when it sinks below.
bool ShadowFor(const MeshRenderer& mr, Vector3 towardSun, ShadowCommand& out) {
    const Transform& t = mr.transform();
    const Transform* root = t.parent();
    while (root && root->parent()) root = root->parent();
    Matrix4 ground = root ? WorldMatrix(*root) : Matrix4::Identity();
    if (mr.shadowGroundPitch != 0.f)
        ground =
            ground * Matrix4::TRS({}, Quaternion::Euler({-mr.shadowGroundPitch, 0, 0}), {1, 1, 1});
    bool ok = false;
    Matrix4 toGround = ground.Inverse(&ok);
    if (!ok) return false;
    Vector3 local = toGround.TransformPoint(t.position());
    float height = local.y - mr.shadowGroundY;
    if (height < -0.05f) return false;
    Vector3 s = t.lossyScale();
    float size =
        mr.shadowSize > 0 ? mr.shadowSize : 1.1f * std::max(std::fabs(s.x), std::fabs(s.z));
    // Higher up, the shadow spreads and fades, gone at four sizes above the ground.
    float rise = Mathf::Clamp01(height / (4.f * std::max(size, 0.01f)));
    float alpha = Mathf::Clamp01(mr.shadowStrength) * (1.f - rise);
    if (alpha <= 0.005f) return false;
    size *= 1.f + 0.5f * rise;
    // Where the sun's ray through the object's centre meets the ground, at most half a size off.
    Vector3 sun = toGround.TransformDirection(towardSun).Normalized();
    Vector3 shift{0, 0, 0};
    if (height > 0 && sun.y > 0.05f) {
        shift = Vector3{-sun.x, 0, -sun.z} * (height / sun.y);
        float len = shift.Length(), most = 0.5f * size;
        if (len > most) shift = shift * (most / len);
    }
    out.model =
        ground * Matrix4::TRS({local.x + shift.x, mr.shadowGroundY + 0.002f, local.z + shift.z}, {},
                              {size, 1, size});
    out.alpha = alpha;
    return true;
}

}  // namespace

Renderer::Renderer() {}

Renderer::~Renderer() {}

bool Renderer::Init(int msaaSamples, bool offscreenWindow, bool deferPrograms) {
    if (!device_.Init(msaaSamples, offscreenWindow, deferPrograms)) {
        Log::Error("Renderer: the GL context cannot run the 3D drawing; nothing will be drawn");
        return false;
    }
    for (MeshRenderer* m : meshes_) Resolve(m);
    for (ParticleSystem* p : particles_) Resolve(p);
    return true;
}

void Renderer::SceneChanged(Scene* scene) {
    // Components unregister as their scene goes; this only guards against one that did not.
    if (scene) {
        if (scene->serial() == preparing_) KeepOnlyWhatPreparedSceneUses();
        preparing_ = 0;
        preparingTextures_.clear();
        preparingMeshes_.clear();
    }
    meshes_.clear();
    cameras_.clear();
    lights_.clear();
    particles_.clear();
    trails_.clear();
    blurs_.clear();
}

bool Renderer::PrepareScene(Scene& pending) {
    if (!device_.Ready()) return true;
    if (preparing_ != pending.serial()) {
        preparing_ = pending.serial();
        prepared_ = meshesPrepared_ = 0;
        preparingTextures_.clear();
        preparingMeshes_.clear();
        std::vector<ParticleSystem*> particles;
        for (size_t i = 0; i < pending.RootCount(); ++i) {
            pending.Root(i)->GetComponentsInChildren(preparingMeshes_);
            pending.Root(i)->GetComponentsInChildren(particles);
        }
        std::set<std::string> names;
        for (const MeshRenderer* m : preparingMeshes_) names.insert(m->texture);
        for (const ParticleSystem* p : particles) names.insert(p->texture);
        names.erase("");
        preparingTextures_.assign(names.begin(), names.end());
        // Their pixels are made side by side on worker threads; the frames upload them.
        for (const std::string& n : preparingTextures_) device_.Textures().Prefetch(n);
    }
    // One piece a frame, each at most a few milliseconds: a program linked or warmed ...
    if (!device_.Built()) {
        device_.BuildStep();
        return false;
    }
    // ... a texture whose pixels are ready (waiting for none) ...
    if (prepared_ < preparingTextures_.size()) {
        if (!device_.Textures().Making(preparingTextures_[prepared_]))
            device_.Textures().Get(preparingTextures_[prepared_++]);
        return false;
    }
    // ... a batch of materials and CPU meshes, with any course mesh among them on the GPU.
    constexpr size_t kMeshesPerSlice = 24;
    for (size_t n = 0; n < kMeshesPerSlice && meshesPrepared_ < preparingMeshes_.size(); ++n) {
        MeshRenderer& m = *preparingMeshes_[meshesPrepared_++];
        m.Prepare();
        ResolveTexture(m.sharedMaterial());
        if (BuiltFromFields(m) && m.meshData()) {
            CourseMesh(m);
            break;  // a course mesh is the frame's piece
        }
    }
    return meshesPrepared_ == preparingMeshes_.size();
}

void Renderer::KeepOnlyWhatPreparedSceneUses() {
    std::set<std::string, std::less<>> textures(preparingTextures_.begin(),
                                                preparingTextures_.end());
    std::set<std::string, std::less<>> courses;
    for (MeshRenderer* m : preparingMeshes_) {
        // A material shared by name may have come from the scene before, with its texture.
        textures.insert(m->sharedMaterial().textureName);
        if (BuiltFromFields(*m)) courses.insert(m->geometryKey());
    }
    device_.Textures().KeepOnly(textures);
    std::erase_if(courseMeshes_, [&](const auto& entry) { return !courses.count(entry.first); });
}

void Renderer::ResolveTexture(Material& m) {
    if (!m.texture && !m.textureName.empty() && device_.Ready())
        m.texture = device_.Textures().Get(m.textureName);
}

void Renderer::Resolve(MeshRenderer* c) {
    if (!device_.Ready()) return;
    ResolveTexture(c->sharedMaterial());
    c->gpuMesh = nullptr;
    const MeshData* data = c->meshData();
    if (!data) return;
    c->gpuMesh = BuiltFromFields(*c) ? CourseMesh(*c) : device_.Shape(c->mesh);
}

bool Renderer::BuiltFromFields(const MeshRenderer& c) const { return !device_.Shape(c.mesh); }

const GpuMesh* Renderer::CourseMesh(MeshRenderer& c) {
    auto it = courseMeshes_.find(c.geometryKey());
    if (it != courseMeshes_.end()) return it->second.get();
    auto gpu = std::make_unique<GpuMesh>();
    if (!c.meshData() || !gpu->Upload(*c.meshData())) {
        Log::Error("Renderer: course mesh of " + c.gameObject().Path() + " is empty");
        gpu.reset();  // kept as nothing, so it is said once
    }
    return courseMeshes_.emplace(c.geometryKey(), std::move(gpu)).first->second.get();
}

void Renderer::Resolve(ParticleSystem* c) {
    if (!device_.Ready()) return;
    c->resolvedTexture = c->texture.empty() ? nullptr : device_.Textures().Get(c->texture);
}

void Renderer::Add(MeshRenderer* c) {
    c->Prepare();
    AddOnce(meshes_, c);
    Resolve(c);
}
void Renderer::Remove(MeshRenderer* c) {
    RemoveFrom(meshes_, c);
    still_.Left(c->stillTrack.value);
}
void Renderer::Add(Camera* c) { AddOnce(cameras_, c); }
void Renderer::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void Renderer::Add(Light* c) { AddOnce(lights_, c); }
void Renderer::Remove(Light* c) { RemoveFrom(lights_, c); }
void Renderer::Add(ParticleSystem* c) {
    AddOnce(particles_, c);
    Resolve(c);
}
void Renderer::Remove(ParticleSystem* c) { RemoveFrom(particles_, c); }
void Renderer::Add(TrailRenderer* c) { AddOnce(trails_, c); }
void Renderer::Remove(TrailRenderer* c) { RemoveFrom(trails_, c); }
void Renderer::Add(BlurEffect* c) { AddOnce(blurs_, c); }
void Renderer::Remove(BlurEffect* c) { RemoveFrom(blurs_, c); }

void Renderer::LateUpdate(Scene& /*scene*/) {
    const float dt = Time::deltaTime();
    const float now = Time::time();
    for (ParticleSystem* p : particles_) p->Simulate(dt);
    for (TrailRenderer* t : trails_) t->Record(now);
}

void Renderer::BuildList(int width, int height) {
    list_.Clear();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));

    // Insertion sort by depth, stable and allocation-free (std::stable_sort takes a buffer).
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    for (size_t i = 1; i < sortedCameras_.size(); ++i)
        for (size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth; --j)
            std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
    for (size_t i = 0; i < sortedCameras_.size(); ++i) {
        list_.cameras.emplace_back();
        sortedCameras_[i]->Fill(list_.cameras.back(), aspect, i == 0);
    }
    if (!lights_.empty()) lights_.front()->Fill(list_.light);

    still_.BeginFrame();
    opaqueTracks_.clear();
    for (MeshRenderer* m : meshes_) {
        StillTrack& track = m->stillTrack.value;
        if (!m->gpuMesh) {
            still_.Left(track);
            continue;
        }
        const Material& mat = m->sharedMaterial();
        DrawCommand cmd{m->gpuMesh, &mat, WorldMatrix(m->transform()), 0.f};
        ShadowCommand shadow;
        const bool shadowed = m->castShadow && ShadowFor(*m, list_.light.towardSun, shadow);
        if (mat.transparent) {
            still_.Left(track);
            list_.transparent.push_back(cmd);
        } else {
            still_.Saw(track, track.Note(cmd.model, cmd.mesh, SurfaceLook::Of(mat),
                                         shadowed ? &shadow : nullptr));
            shadow.caster = static_cast<int>(list_.opaque.size());
            list_.opaque.push_back(cmd);
            opaqueTracks_.push_back(&track);
        }
        if (shadowed) list_.shadows.push_back(shadow);
    }

    for (ParticleSystem* p : particles_) {
        if (p->ParticleCount() == 0) continue;
        ParticleBatch b;
        b.first = static_cast<uint32_t>(list_.particles.size());
        p->AppendInstances(list_.particles);
        b.count = static_cast<uint32_t>(list_.particles.size()) - b.first;
        b.additive = p->additive;
        b.texture = p->resolvedTexture;
        list_.particleBatches.push_back(b);
    }

    const Vector3 eye = list_.cameras.empty() ? Vector3{} : list_.cameras.front().position;
    const float now = Time::time();
    for (TrailRenderer* t : trails_) {
        TrailBatch b;
        b.first = static_cast<uint32_t>(list_.trailVertices.size());
        t->AppendRibbon(list_.trailVertices, eye, now);
        b.count = static_cast<uint32_t>(list_.trailVertices.size()) - b.first;
        b.additive = t->additive;
        if (b.count >= 4) list_.trails.push_back(b);
    }

    if (!blurs_.empty()) {
        list_.blur.enabled = true;
        list_.blur.strength = blurs_.front()->strength;
    }
    still_.Plan(list_, opaqueTracks_, width, height, device_.KeepsStillView());
}

void Renderer::Render(Scene& /*scene*/, int width, int height) {
    if (!device_.Ready() || width <= 0 || height <= 0) return;
    BuildList(width, height);
    device_.DrawFrame(list_, width, height);
    if (overlay_) overlay_(width, height);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<TrailRenderer>("TrailRenderer");
    registry.Add<BlurEffect>("BlurEffect");
}

}  // namespace engine
