// SPDX-License-Identifier: MIT
// A rigid body: makes its object, with the colliders on it and on its children, move under
// gravity, velocity and contacts. Dynamic bodies keep their world pose under a moving parent and
// write it back to their object after every step; kinematic ones follow their object and push
// what they meet like a moving wall.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace physics_detail {
struct BodyState;
}

// Changes take effect at once (game code runs between steps). A kinematic body gets its pose from
// its object each step and Bullet derives its velocity from the move. A body of one collider is
// centred on that collider; its velocity is that of the collider's centre.
class RigidBody : public ComponentBase<RigidBody> {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);  // a copy starts outside any world
    RigidBody& operator=(const RigidBody&) = delete;

    static void Describe(ComponentType<RigidBody>& t);

    // Mass in kg (> 0; typically 1 for a ball). Dynamic bodies only.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear drag in 1/s: with no other force the speed falls as exp(-drag * t). 0 = none.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    // Angular drag in 1/s, the same law for the spin; typically 0.05.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    // Whether the world's gravity pulls this body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // A kinematic body is moved by its object, not by forces; it keeps its place under gravity.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    // Sweeps fast motion so a small quick body cannot pass through thin walls; on by default.
    // Bullet does it only for a body whose collider is one shape at the object's origin.
    bool continuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool on);

    // World velocity, engine units per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // World angular velocity, radians per second about each axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // The body's world pose (its object's origin).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports: the body is at `world` for the next step without sweeping the way there and
    // without any contact from where it was; velocity is kept. The object moves with it.
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    // Kinematic bodies: moves there during the next step, pushing what is in the way. Dynamic
    // bodies: the same as SetPosition.
    void MovePosition(Vector3 world);

    // True while the body is in a physics world.
    bool inWorld() const { return state_.state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsSystem::Impl;

    // A link to the world's state of this body; copies of the component start unlinked.
    struct Link {
        physics_detail::BodyState* state = nullptr;
        PhysicsSystem* system = nullptr;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool continuousCollision_ = true;
    // Kept while outside a world, given to the body when it joins one.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Link state_;
};

}  // namespace engine
