// SPDX-License-Identifier: MIT
// The base of every collider: a shape placed on its object (offset by `center`, scaled with the
// object), a physics material and the trigger switch. It belongs to the nearest RigidBody on its
// object or a parent, else it is static and follows its object. The shapes themselves are in
// PrimitiveColliders.h and MeshCollider.h.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace physics_detail {
struct ColliderState;
}

// What a collider's shape is, in its object's local units (before the object's scale).
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Cylinder, Mesh };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1};  // Box: edge lengths along X, Y, Z
    float radius = 0.5f;    // Sphere, Capsule, Cylinder
    float height = 1.f;     // Capsule: end to end, caps included; Cylinder: along Y
    int axis = 1;           // Capsule: its length runs along 0 = X, 1 = Y, 2 = Z
};

// Several colliders of one body make a compound body. A trigger pushes nothing: it reports
// bodies that enter it (Component::OnTriggerEnter on the body's object). Hiding the object takes
// the collider out of the world, showing it puts it back.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);  // a copy starts outside any world
    Collider& operator=(const Collider&) = delete;

    // Offset of the shape's centre from the object's origin, object-local engine units.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    // A trigger reports entering bodies and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    // Sliding friction coefficient, typically 0.6 (0 = ice). Bullet multiplies the coefficients
    // of the two touching colliders.
    float friction() const { return friction_; }
    void SetFriction(float f);
    // Resistance to rolling, engine units (torque per unit of contact force); 0 rolls freely,
    // typically up to 0.05. Combined with the other side's friction.
    float rollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float r);
    // Restitution 0..1: 0 stops dead, 1 bounces back at full speed. Multiplied with the other
    // side's, so a bounce needs both sides above 0.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    virtual ColliderGeometry Geometry() const = 0;
    // False, with a reason, when the shape cannot be made (a size not above 0, ...).
    virtual bool CheckGeometry(std::string& why) const;

    // True while the collider takes part in a physics world.
    bool inWorld() const { return link_.state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Setters call this: the world rebuilds the shape before its next step.
    void Changed();

    // The fields every collider shares, for a registration's Describe.
    template <class D>
    static void DescribeCommon(ComponentType<D>& t) {
        t.template Field<Vector3>("center", &Collider::center_);
        t.template Field<bool>("isTrigger", &Collider::isTrigger_);
        t.template Field<float>("friction", &Collider::friction_);
        t.template Field<float>("rollingFriction", &Collider::rollingFriction_);
        t.template Field<float>("bounciness", &Collider::bounciness_);
    }

private:
    friend class PhysicsSystem;
    friend struct PhysicsSystem::Impl;

    struct Link {
        physics_detail::ColliderState* state = nullptr;
        PhysicsSystem* system = nullptr;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };

    Vector3 center_{};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float rollingFriction_ = 0.f;
    float bounciness_ = 0.f;
    Link link_;
};

// Gives a concrete collider its Clone().
template <class Derived>
class ColliderOf : public Collider {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
