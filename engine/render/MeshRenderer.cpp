// SPDX-License-Identifier: MIT
#include "engine/render/MeshRenderer.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The two tables below are the process's, shared by every engine: scenes are built on the
// loader's thread while the main thread prepares its own, so each is read and written under this
// lock (never held while a mesh is built).
std::mutex& SharedTablesLock() {
    static std::mutex lock;
    return lock;
}

// Materials shared by name for as long as some renderer holds them.
std::map<std::string, std::weak_ptr<Material>, std::less<>>& SharedMaterials() {
    static std::map<std::string, std::weak_ptr<Material>, std::less<>> table;
    return table;
}

// CPU meshes shared by geometry for as long as some renderer holds them: a course has a hundred
// and forty renderers of a dozen shapes, and a sphere alone is tens of kilobytes. The problems
// building one found are kept with it, so each renderer of that geometry still reports them.
struct SharedMesh {
    // Expires with the last renderer that holds the mesh; the table entry stays and is refilled on
    // the next request.
    std::weak_ptr<const MeshData> mesh;
    std::vector<std::string> problems;
};
std::map<std::string, SharedMesh, std::less<>>& SharedMeshes() {
    static std::map<std::string, SharedMesh, std::less<>> table;
    return table;
}

}  // namespace

void MeshRenderer::Describe(ComponentType<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("tiling", &MeshRenderer::tiling)
        .Field("offset", &MeshRenderer::offset)
        .Field("transparent", &MeshRenderer::transparent)
        .Field("unlit", &MeshRenderer::unlit)
        .Field("specular", &MeshRenderer::specular)
        .Field("shininess", &MeshRenderer::shininess)
        .Field("material", &MeshRenderer::materialName)
        .Field("castShadow", &MeshRenderer::castShadow)
        .Field("shadowGroundY", &MeshRenderer::shadowGroundY)
        .Field("shadowGroundPitch", &MeshRenderer::shadowGroundPitch)
        .Field("shadowSize", &MeshRenderer::shadowSize)
        .Field("shadowStrength", &MeshRenderer::shadowStrength)
        .OtherFields(
            [](MeshRenderer& r, const std::string& key, const nlohmann::json& j, std::string& why) {
                if (!MeshBuilders::Global().Declares(key)) return false;
                std::vector<float> values;
                float one = 0;
                // A single number is stored as a list of one, so builders read both forms alike.
                // The text left in why by this first attempt is cleared before the list is tried.
                if (ReadJson(j, one, why)) {
                    values.push_back(one);
                } else if (why.clear(); !ReadJson(j, values, why)) {
                    why = "expected a number or a list of numbers";
                    return false;
                }
                r.meshParams.Set(key, std::move(values));
                return true;
            });
}

MeshRenderer::~MeshRenderer() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
}

void MeshRenderer::EnsureMaterial() {
    if (material_.ptr) return;
    std::lock_guard<std::mutex> hold(SharedTablesLock());
    if (!materialName.empty()) {
        auto& table = SharedMaterials();
        auto it = table.find(materialName);
        if (it != table.end())
            if (auto existing = it->second.lock()) {
                material_.ptr = std::move(existing);
                material_.shared = true;
                return;
            }
    }
    auto m = std::make_shared<Material>();
    m->color = color;
    m->textureName = texture;
    m->tiling = tiling;
    m->offset = offset;
    m->transparent = transparent;
    m->unlit = unlit;
    m->specular = specular;
    m->shininess = shininess;
    material_.ptr = std::move(m);
    material_.shared = !materialName.empty();
    if (material_.shared) SharedMaterials()[materialName] = material_.ptr;
}

void MeshRenderer::EnsureMesh() {
    if (meshData_ || !geometryKey_.empty()) return;
    const std::string where = "MeshRenderer on " + gameObject().Path();
    const MeshBuilder* builder = MeshBuilders::Global().Find(mesh);
    if (!builder) {
        Log::Error(where + ": unknown mesh \"" + mesh +
                   "\" (known: " + MeshBuilders::Global().Names() + "); not drawn");
        geometryKey_ = "-";  // tried once; nothing to draw
        return;
    }
    geometryKey_ = mesh + meshParams.Key();
    const std::string key = geometryKey_ + "@" + std::to_string(MeshBuilders::Global().Revision());
    std::vector<std::string> problems;
    {
        std::lock_guard<std::mutex> hold(SharedTablesLock());
        SharedMesh& shared = SharedMeshes()[key];
        meshData_ = shared.mesh.lock();
        if (meshData_) problems = shared.problems;
    }
    if (!meshData_) {
        const auto& make = builder->drawn ? builder->drawn : builder->build;
        auto built = std::make_shared<MeshData>(make(meshParams, problems));
        std::lock_guard<std::mutex> hold(SharedTablesLock());
        SharedMesh& shared = SharedMeshes()[key];
        meshData_ = shared.mesh.lock();  // another thread may have built it meanwhile
        if (meshData_) {
            problems = shared.problems;
        } else {
            shared.mesh = meshData_ = std::move(built);
            shared.problems = problems;
        }
    }
    for (const std::string& p : problems) Log::Error(where + ": " + p);
}

void MeshRenderer::Awake() { Prepare(); }

void MeshRenderer::Prepare() {
    EnsureMaterial();
    EnsureMesh();
}

void MeshRenderer::OnEnable() {
    if (Renderer* r = System<Renderer>()) {
        r->Add(this);
        registered_.value = true;
    }
}

void MeshRenderer::OnDisable() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
    registered_.value = false;
}

Material& MeshRenderer::sharedMaterial() {
    EnsureMaterial();
    return *material_.ptr;
}

// The copy is made once, after which shared is false and the same material is returned. References
// taken earlier from sharedMaterial() still point to the shared one, so writes through them no
// longer reach this object.
Material& MeshRenderer::material() {
    EnsureMaterial();
    if (material_.shared) {
        material_.ptr = std::make_shared<Material>(*material_.ptr);
        material_.shared = false;
    }
    return *material_.ptr;
}

}  // namespace engine

namespace engine {

void MeshRenderer::SetTexture(const std::string& name) {
    Material& m = material();
    m.textureName = name;
    // Dropped before the lookup so that, without a Renderer, the material does not keep the
    // previous name's texture.
    m.texture = nullptr;
    if (Renderer* r = System<Renderer>()) r->ResolveTexture(m);
}

}  // namespace engine
