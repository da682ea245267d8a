// SPDX-License-Identifier: MIT
// The names scene files use for the physics components.
#include "engine/physics/PhysicsComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<RigidBody>("RigidBody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<CylinderCollider>("CylinderCollider");
    registry.Add<MeshCollider>("MeshCollider");
}

}  // namespace engine
