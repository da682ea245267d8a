// SPDX-License-Identifier: MIT
// RigidBody: its fields for scene files, and the operations game code calls between steps, each
// applied to the Bullet body at once when the body is in a world (kept for later otherwise).
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

RigidBody::RigidBody(const RigidBody& other) = default;

void RigidBody::Describe(ComponentType<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass_);
    t.Field("drag", &RigidBody::drag_);
    t.Field("angularDrag", &RigidBody::angularDrag_);
    t.Field("useGravity", &RigidBody::useGravity_);
    t.Field("isKinematic", &RigidBody::isKinematic_);
    t.Field("continuousCollision", &RigidBody::continuousCollision_);
}

void RigidBody::OnEnable() {
    if (PhysicsSystem* sys = System<PhysicsSystem>())
        sys->impl_->AddBody(*this);
    else
        NoPhysicsSystem(*this);
}

void RigidBody::OnDisable() {
    if (state_.state) state_.system->impl_->RemoveBody(*this);
}

void RigidBody::SetMass(float kg) {
    if (!(kg > 0) || !std::isfinite(kg)) {
        Log::Error("RigidBody on '" + gameObject().Path() + "': mass must be above 0 kg (asked " +
                   NumberText(kg) + "); it stays " + NumberText(mass_));
        return;
    }
    mass_ = kg;
    if (state_.state && state_.state->inWorld) state_.system->impl_->ConfigureBody(*state_.state);
}

void RigidBody::SetDrag(float perSecond) {
    drag_ = perSecond > 0 ? perSecond : 0.f;
    if (state_.state) state_.system->impl_->ApplyMotionSettings(*state_.state);
}

void RigidBody::SetAngularDrag(float perSecond) {
    angularDrag_ = perSecond > 0 ? perSecond : 0.f;
    if (state_.state) state_.system->impl_->ApplyMotionSettings(*state_.state);
}

void RigidBody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (state_.state) state_.system->impl_->ApplyMotionSettings(*state_.state);
}

void RigidBody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Not yet in the world: it joins in the new mode at the next step.
    if (state_.state && state_.state->inWorld) state_.system->impl_->ConfigureBody(*state_.state);
}

void RigidBody::SetContinuousCollision(bool on) {
    if (continuousCollision_ == on) return;
    continuousCollision_ = on;
    if (state_.state && state_.state->inWorld) state_.system->impl_->ConfigureBody(*state_.state);
}

Vector3 RigidBody::velocity() const {
    return state_.state ? FromBt(state_.state->body->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vector3 v) {
    if (state_.state) {
        state_.state->body->setLinearVelocity(ToBt(v));
        state_.state->body->activate(true);
    } else {
        velocity_ = v;
    }
}

Vector3 RigidBody::angularVelocity() const {
    return state_.state ? FromBt(state_.state->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vector3 w) {
    if (state_.state) {
        state_.state->body->setAngularVelocity(ToBt(w));
        state_.state->body->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

Vector3 RigidBody::position() const {
    return state_.state ? FromBt(PhysicsSystem::Impl::ObjectPoseOf(*state_.state).getOrigin())
                        : transform().position();
}

Quaternion RigidBody::rotation() const {
    return state_.state ? FromBt(PhysicsSystem::Impl::ObjectPoseOf(*state_.state).getRotation())
                        : transform().rotation();
}

namespace {
// After the object has been put somewhere by a teleport: the body goes there too, and the
// bookkeeping agrees that nobody else moved the object.
void TeleportToObject(RigidBody& rb, BodyState* st, PhysicsSystem::Impl& impl) {
    GameObject& obj = rb.gameObject();
    btTransform t = PhysicsSystem::Impl::BodyPoseAtObject(*st);
    impl.Teleport(*st, t);
    st->written = t;
    st->ownChanges = obj.transform().ChangeCount();
    st->parentStamp = obj.parent() ? PoseStamp(*obj.parent()) : 0;
    st->stamp = PoseStamp(obj);
}
}  // namespace

void RigidBody::SetPosition(Vector3 world) {
    transform().SetPosition(world);
    if (state_.state) TeleportToObject(*this, state_.state, *state_.system->impl_);
}

void RigidBody::SetRotation(Quaternion world) {
    transform().SetRotation(world);
    if (state_.state) TeleportToObject(*this, state_.state, *state_.system->impl_);
}

void RigidBody::MovePosition(Vector3 world) {
    if (isKinematic_) {
        // The body follows its object at the next step, with the velocity of the move.
        transform().SetPosition(world);
        return;
    }
    SetPosition(world);
}

}  // namespace engine
