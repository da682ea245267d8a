#include "engine/render/MeshRenderer.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Materials shared by name for as long as some renderer holds them.
std::map<std::string, std::weak_ptr<Material>, std::less<>>& SharedMaterials() {
    static std::map<std::string, std::weak_ptr<Material>, std::less<>> table;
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
        .Field("shadowSize", &MeshRenderer::shadowSize)
        .Field("shadowStrength", &MeshRenderer::shadowStrength)
        .Field("courseSize", &MeshRenderer::courseSize)
        .Field("courseSubdivisions", &MeshRenderer::courseSubdivisions)
        .Field("courseHoles", &MeshRenderer::courseHoles)
        .Field("holeRadius", &MeshRenderer::holeRadius)
        .Field("holeDepth", &MeshRenderer::holeDepth)
        .Field("holeSegments", &MeshRenderer::holeSegments);
}

MeshRenderer::~MeshRenderer() {
    if (registered_.value)
        if (Renderer* r = Renderer::Current()) r->Remove(this);
}

CourseParams MeshRenderer::courseParams() const {
    CourseParams p;
    p.sizeX = courseSize.x;
    p.sizeZ = courseSize.y;
    p.subdivisions = courseSubdivisions;
    for (size_t i = 0; i + 1 < courseHoles.size(); i += 2)
        p.holes.push_back({courseHoles[i], courseHoles[i + 1]});
    p.holeRadius = holeRadius;
    p.holeDepth = holeDepth;
    p.holeSegments = holeSegments;
    return p;
}

void MeshRenderer::EnsureMaterial() {
    if (material_.ptr) return;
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
    if (mesh == "course") {
        if (courseHoles.size() % 2 != 0)
            Log::Error(where + ": courseHoles needs x, z pairs; the last value is ignored");
        std::vector<std::string> problems;
        auto data = std::make_shared<MeshData>(BuildCourseMesh(courseParams(), &problems));
        for (const std::string& p : problems) Log::Error(where + ": " + p);
        geometryKey_ = "course";
        for (float v : {courseSize.x, courseSize.y, holeRadius, holeDepth})
            geometryKey_ += std::string(" ") + std::to_string(v);
        geometryKey_ += std::string(" ") + std::to_string(courseSubdivisions) + " " +
                        std::to_string(holeSegments);
        for (float v : courseHoles) geometryKey_ += std::string(" ") + std::to_string(v);
        meshData_ = std::move(data);
        return;
    }
    auto data = std::make_shared<MeshData>();
    if (!shapes::ByName(mesh, *data)) {
        Log::Error(where + ": unknown mesh \"" + mesh +
                   "\" (known: box, sphere, cylinder, capsule, plane, cone, course); not drawn");
        geometryKey_ = "-";  // tried once; nothing to draw
        return;
    }
    geometryKey_ = mesh;
    meshData_ = std::move(data);
}

void MeshRenderer::Awake() { Prepare(); }

void MeshRenderer::Prepare() {
    EnsureMaterial();
    EnsureMesh();
}

void MeshRenderer::OnEnable() {
    if (Renderer* r = Renderer::Current()) {
        r->Add(this);
        registered_.value = true;
    }
}

void MeshRenderer::OnDisable() {
    if (registered_.value)
        if (Renderer* r = Renderer::Current()) r->Remove(this);
    registered_.value = false;
}

Material& MeshRenderer::sharedMaterial() {
    EnsureMaterial();
    return *material_.ptr;
}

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
    m.texture = nullptr;
    if (Renderer* r = Renderer::Current()) r->ResolveTexture(m);
}

}  // namespace engine
