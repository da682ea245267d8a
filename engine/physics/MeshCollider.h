// SPDX-License-Identifier: MIT
// A static collider made of triangles: the green with its cups, curbs, anything not convex. Its
// triangles come from code (SetMesh) or by the `mesh` name from the physics system's mesh source
// (the program maps "course" and its other drawn meshes there). Contacts on the shared edges of a
// flat run of triangles are smoothed so a rolling ball does not feel the seams.
#pragma once

#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace physics_detail {
struct MeshShapeParts;
}

// Both faces of every triangle collide. Triangle meshes cannot move under forces: on a
// RigidBody's object (or below one) the collider is left out with a logged error. It may be a
// trigger.
class MeshCollider : public ColliderOf<MeshCollider> {
public:
    static void Describe(ComponentType<MeshCollider>& t);

    // Name asked of the mesh source ("course"); "" lets the source pick the object's own mesh.
    const std::string& meshName() const { return mesh_; }
    void SetMeshName(std::string name);
    // Triangles given by code, in object-local engine units; they take precedence over the name.
    // Shared, so copies of the component share them too.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    const std::shared_ptr<const TriangleMesh>& mesh() const { return triangles_; }

    ColliderGeometry Geometry() const override;
    bool CheckGeometry(std::string& why) const override;

    // The triangle tree the physics system built for this collider while its scene was held
    // back (PhysicsSystem::PrepareScene); joining the world then only places it.
    const std::shared_ptr<const physics_detail::MeshShapeParts>& preparedShape() const {
        return prepared_;
    }
    void SetPreparedShape(std::shared_ptr<const physics_detail::MeshShapeParts> parts) {
        prepared_ = std::move(parts);
    }

private:
    std::string mesh_;
    std::shared_ptr<const TriangleMesh> triangles_;
    std::shared_ptr<const physics_detail::MeshShapeParts> prepared_;
};

}  // namespace engine
