// SPDX-License-Identifier: MIT
// The 3D physics of the engine: one Bullet world, stepped once per engine fixed step after the
// components' FixedUpdate calls. Rigid bodies and colliders (RigidBody.h, Collider.h) join it when
// enabled and leave when disabled; trigger entries reach components after the step. Bullet stays
// behind this header: callers see engine vectors only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

class Collider;
class MeshCollider;
class GameObject;
class RigidBody;
class Scene;

// Each step: static and kinematic colliders are moved to where their objects are, Bullet steps,
// each dynamic body's pose goes back to its object, then the trigger volumes bodies entered are
// reported (Component::OnTriggerEnter) in a stable order. Game code changes bodies between steps
// (Update, FixedUpdate, a trigger callback), never during one.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Acceleration of every body that uses gravity, engine units per second squared; usually
    // (0, -9.81, 0).
    void SetGravity(Vector3 gravity);
    Vector3 gravity() const;

    // Where MeshColliders get their triangles when code has not given them any: called once per
    // collider when it joins the world, with the collider's object and its `mesh` name (the
    // program maps names such as "course" to the meshes it draws). False: no such mesh.
    using MeshSource =
        std::function<bool(const GameObject& object, std::string_view meshName, TriangleMesh& out)>;
    void SetMeshSource(MeshSource source);

    // EngineSystem
    void SceneChanged(Scene* scene) override;
    // Builds the triangle trees of the held scene's mesh colliders, one a frame (the largest
    // piece of a course's joining).
    bool PrepareScene(Scene& pending) override;
    // One step of `dt` seconds (usually 0.02): colliders follow their objects, Bullet steps once,
    // dynamic poses go back to their objects, trigger entries are delivered.
    void PhysicsStep(Scene& scene, float dt) override;
    // Dynamic bodies whose parent moved during the frame are put back at their world pose, so
    // what is drawn is where the body is.
    void LateUpdate(Scene& scene) override;

    // Counts of what the world holds, for tests and the benchmark.
    struct Stats {
        int bodies = 0;           // rigid bodies in the world
        int staticColliders = 0;  // colliders with no body, in the world
        int triggers = 0;         // trigger volumes in the world
        uint64_t steps = 0;       // steps taken since the system was made
    };
    Stats stats() const;

    struct Impl;  // the Bullet side, shared by the physics sources (PhysicsInternal.h)

private:
    friend class Collider;
    friend class RigidBody;

    std::unique_ptr<Impl> impl_;
    uint64_t preparing_ = 0;  // Scene::serial() of the scene being prepared
    std::vector<MeshCollider*> preparingMeshes_;
    size_t meshesPrepared_ = 0;
};

}  // namespace engine
