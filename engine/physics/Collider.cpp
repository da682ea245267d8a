// SPDX-License-Identifier: MIT
// Collider: joining and leaving the world with its object, the shared material and trigger
// settings, and the checks of geometry every collider shares.
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

namespace {
// NaN fails the comparison and infinity fails isfinite, so only finite sizes above 0 pass.
bool Positive(float v) { return v > 0 && std::isfinite(v); }
}  // namespace

// Link's own copy constructor copies nothing, so the copy's link_ stays null; sharing it would let
// the copy's OnDisable remove the original's state.
Collider::Collider(const Collider& other) = default;

// Joining only registers the collider; Resolve settles its owner and shape later.
void Collider::OnEnable() {
    if (PhysicsSystem* sys = System<PhysicsSystem>())
        sys->impl_->AddCollider(*this);
    else
        NoPhysicsSystem(*this);
}

// link_ is still null if no physics system was found on enabling, and then there is nothing to
// leave.
void Collider::OnDisable() {
    if (link_.state) link_.system->impl_->RemoveCollider(*this);
}

// Setters store their value first, so outside a world the field alone is enough.
void Collider::Changed() {
    if (link_.state) link_.system->impl_->ColliderChanged(*this);
}

void Collider::SetCenter(Vector3 c) {
    center_ = c;
    Changed();
}

// The early return spares an unchanged switch the rebuild and the new search for an owner.
void Collider::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    Changed();
}

// The test is written so that NaN, like a negative value, becomes 0.
void Collider::SetFriction(float f) {
    friction_ = f > 0 ? f : 0.f;
    Changed();
}

void Collider::SetRollingFriction(float r) {
    rollingFriction_ = r > 0 ? r : 0.f;
    Changed();
}

void Collider::SetBounciness(float b) {
    bounciness_ = b < 0 ? 0.f : b > 1 ? 1.f : b;
    Changed();
}

// BuildShape asks this before making a shape; on false, BuildCollider logs `why` and leaves the
// collider out. Sizes are judged before the object's scale.
bool Collider::CheckGeometry(std::string& why) const {
    ColliderGeometry g = Geometry();
    using Kind = ColliderGeometry::Kind;
    if (!std::isfinite(center_.x) || !std::isfinite(center_.y) || !std::isfinite(center_.z)) {
        why = "its center is not a number";
        return false;
    }
    switch (g.kind) {
        case Kind::Box:
            if (!Positive(g.size.x) || !Positive(g.size.y) || !Positive(g.size.z)) {
                why = "every edge of its size must be above 0 (it is " + NumberText(g.size.x) +
                      ", " + NumberText(g.size.y) + ", " + NumberText(g.size.z) + ")";
                return false;
            }
            return true;
        case Kind::Sphere:
            if (!Positive(g.radius)) {
                why = "its radius must be above 0 (it is " + NumberText(g.radius) + ")";
                return false;
            }
            return true;
        case Kind::Capsule:
            if (!Positive(g.radius)) {
                why = "its radius must be above 0 (it is " + NumberText(g.radius) + ")";
                return false;
            }
            // A height below two radii is allowed: at scale 1, radius 0.5 and height 0.8 give a
            // straight part of max(0, 0.8 - 1) = 0, a ball.
            if (!(g.height >= 0) || !std::isfinite(g.height)) {
                why = "its height must be 0 or more (it is " + NumberText(g.height) + ")";
                return false;
            }
            if (g.axis < 0 || g.axis > 2) {
                why = "its direction must be 0 (X), 1 (Y) or 2 (Z) (it is " +
                      std::to_string(g.axis) + ")";
                return false;
            }
            return true;
        case Kind::Cylinder:
            if (!Positive(g.radius) || !Positive(g.height)) {
                why = "its radius and height must be above 0 (they are " + NumberText(g.radius) +
                      " and " + NumberText(g.height) + ")";
                return false;
            }
            return true;
        // MeshCollider's override checks triangles given by code; named ones are checked once
        // loaded.
        case Kind::Mesh: return true;
    }
    return true;
}

}  // namespace engine
