// SPDX-License-Identifier: MIT
// MeshCollider: its field for scene files and where its triangles come from.
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::Describe(ComponentType<MeshCollider>& t) {
    DescribeCommon(t);
    t.Field("mesh", &MeshCollider::mesh_);
}

void MeshCollider::SetMeshName(std::string name) {
    mesh_ = std::move(name);
    prepared_.reset();  // made for the old triangles
    Changed();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    triangles_ = std::move(mesh);
    prepared_.reset();
    Changed();
}

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    return g;
}

bool MeshCollider::CheckGeometry(std::string& why) const {
    if (!Collider::CheckGeometry(why)) return false;
    return !triangles_ || triangles_->Check(why);
}

}  // namespace engine
