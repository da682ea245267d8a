// SPDX-License-Identifier: MIT
// The physics components by name, for scene files: RigidBody, BoxCollider, SphereCollider,
// CapsuleCollider, CylinderCollider and MeshCollider, with their fields (units in each header:
// mass kg, drag 1/s, lengths engine units). Including this header gives all of them to code.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class ComponentRegistry;

// One registration per type; registering twice keeps the first (the registry's rule).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
