// SPDX-License-Identifier: MIT
// Bodies and colliders joining and leaving the world, which body each collider belongs to, and
// building Bullet bodies from their colliders. Joining is cheap and settled lazily: the step
// works out owners and shapes first (Resolve), so the order in which an object's components are
// enabled does not matter. Leaving is immediate, so a hidden collider stops the next step.
// Sections: joining and leaving; owners; colliders; bodies.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {
std::string NumberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void NoPhysicsSystem(const Component& c) {
    if (Scene* s = c.scene(); s && !s->FirstTime("no physics system")) return;
    Log::Error(c.TypeName() + " on '" + c.gameObject().Path() +
               "' is enabled but there is no physics system; physics components do nothing");
}
}  // namespace physics_detail

namespace {
// "SphereCollider on 'LevelParent/Ball'", for messages.
std::string Who(const Component& c) {
    std::string type = c.TypeName().empty() ? std::string("collider") : c.TypeName();
    return type + " on '" + c.gameObject().Path() + "'";
}
}  // namespace

// --- joining and leaving ----------------------------------------------------------------------

void PhysicsSystem::Impl::AddBody(RigidBody& rb) {
    if (stepping) return DeferToStepEnd([this, &rb] { AddBody(rb); });
    worldUntouched = false;
    auto st = std::make_unique<BodyState>();
    st->component = &rb;
    st->serial = nextSerial++;
    if (!(rb.mass_ > 0) || !std::isfinite(rb.mass_)) {
        Log::Error(Who(rb) + ": mass must be above 0 kg (it is " + NumberText(rb.mass_) +
                   "); using 1");
        rb.mass_ = 1.f;
    }
    GameObject& obj = rb.gameObject();
    st->motion.target = WorldPose(obj);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, &st->motion, &st->empty,
                                                  btVector3(0, 0, 0));
    st->body = std::make_unique<btRigidBody>(info);
    st->body->setUserPointer(st.get());
    st->body->setUserIndex(kTagBody);
    st->body->setLinearVelocity(ToBt(rb.velocity_));
    st->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    st->written = st->motion.target;
    st->ownChanges = obj.transform().ChangeCount();
    st->parentStamp = obj.parent() ? PoseStamp(*obj.parent()) : 0;
    st->stamp = PoseStamp(obj);
    st->stepStart = st->motion.target;
    rb.state_.state = st.get();
    rb.state_.system = owner;
    bodies.push_back(std::move(st));
    structureDirty = true;
}

void PhysicsSystem::Impl::RemoveBody(RigidBody& rb) {
    if (stepping) return DeferToStepEnd([this, &rb] { RemoveBody(rb); });
    BodyState* b = rb.state_.state;
    if (!b) return;
    ForgetTriggers(b, nullptr);
    TakeOut(*b);
    for (ColliderState* part : b->parts) {
        part->owner = nullptr;
        part->role = Role::Unresolved;
    }
    for (auto& c : colliders)
        if (c->owner == b) c->owner = nullptr;  // triggers riding on it
    // Shown again, the body starts at rest.
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    rb.state_.state = nullptr;
    rb.state_.system = nullptr;
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
    structureDirty = true;
}

void PhysicsSystem::Impl::AddCollider(Collider& col) {
    if (stepping) return DeferToStepEnd([this, &col] { AddCollider(col); });
    worldUntouched = false;
    auto st = std::make_unique<ColliderState>();
    st->collider = &col;
    st->serial = nextSerial++;
    col.link_.state = st.get();
    col.link_.system = owner;
    colliders.push_back(std::move(st));
    structureDirty = true;
}

void PhysicsSystem::Impl::RemoveCollider(Collider& col) {
    if (stepping) return DeferToStepEnd([this, &col] { RemoveCollider(col); });
    ColliderState* c = col.link_.state;
    if (!c) return;
    ForgetTriggers(nullptr, c);
    TakeOut(*c);
    BodyState* owner = c->role == Role::BodyPart ? c->owner : nullptr;
    if (owner) std::erase(owner->parts, c);
    col.link_.state = nullptr;
    col.link_.system = nullptr;
    std::erase_if(colliders, [c](const auto& p) { return p.get() == c; });
    // The body's shape still points at the collider's shape, which has just gone: rebuild now.
    if (owner) BuildBody(*owner);
}

void PhysicsSystem::Impl::ColliderChanged(Collider& col) {
    if (stepping) return DeferToStepEnd([this, &col] { ColliderChanged(col); });
    ColliderState* c = col.link_.state;
    if (!c) return;
    c->shapeDirty = true;
    if (c->role == Role::BodyPart && c->owner) c->owner->shapeDirty = true;
    structureDirty = true;  // the trigger switch may change its role
}

// --- owners -----------------------------------------------------------------------------------

void PhysicsSystem::Impl::Resolve() {
    if (structureDirty) {
        structureDirty = false;
        for (auto& c : colliders) ResolveRole(*c);
    }
    for (auto& c : colliders)
        if (c->shapeDirty && c->role != Role::BodyPart) BuildCollider(*c);
    for (auto& b : bodies)
        if (b->shapeDirty) BuildBody(*b);
}

PhysicsSystem::Impl::BodyState* PhysicsSystem::Impl::FindBody(GameObject& from) {
    for (GameObject* o = &from; o; o = o->parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* rb = dynamic_cast<RigidBody*>(o->ComponentAt(i));
                rb && rb->state_.state && rb->state_.system == owner)
                return rb->state_.state;
    return nullptr;
}

void PhysicsSystem::Impl::ResolveRole(ColliderState& c) {
    Collider& col = *c.collider;
    BodyState* body = FindBody(col.gameObject());
    Role want;
    if (col.isTrigger())
        want = Role::Trigger;
    else if (!body)
        want = Role::Static;
    else if (col.Geometry().kind == ColliderGeometry::Kind::Mesh)
        want = Role::LeftOut;
    else
        want = Role::BodyPart;
    if (want == c.role && body == c.owner) return;

    if (c.role == Role::BodyPart && c.owner) {
        // The body is rebuilt without it now: its shape may be rebuilt (the old one freed) next.
        std::erase(c.owner->parts, &c);
        BuildBody(*c.owner);
    }
    if (c.role == Role::Trigger) ForgetTriggers(nullptr, &c);
    TakeOut(c);
    c.role = want;
    c.owner = body;
    switch (want) {
        case Role::LeftOut:
            Log::Error(Who(col) + ": a triangle mesh cannot move with the RigidBody on '" +
                       body->component->gameObject().Path() + "'; the collider is left out");
            break;
        case Role::BodyPart: {
            auto at = std::lower_bound(body->parts.begin(), body->parts.end(), &c,
                                       [](const ColliderState* a, const ColliderState* b) {
                                           return a->serial < b->serial;
                                       });
            body->parts.insert(at, &c);
            body->shapeDirty = true;  // BuildBody builds the part's shape with it
            break;
        }
        default: c.shapeDirty = true; break;
    }
}

// --- colliders --------------------------------------------------------------------------------

void PhysicsSystem::Impl::TakeOut(ColliderState& c) {
    if (!c.inWorld) return;
    dynamics().removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsSystem::Impl::BuildCollider(ColliderState& c) {
    if (c.role == Role::Unresolved || c.role == Role::LeftOut) return;
    TakeOut(c);
    Collider& col = *c.collider;
    GameObject& obj = col.gameObject();
    std::string why;
    if (!BuildShape(c, meshSource, why)) {
        if (why != c.lastProblem) Log::Error(Who(col) + ": " + why + "; the collider is left out");
        c.lastProblem = why;
    } else {
        c.lastProblem.clear();
    }
    c.shapeDirty = false;
    if (c.role == Role::BodyPart) {
        if (c.owner) {
            c.owner->shapeDirty = true;
            c.relStamp = PoseStampUpTo(obj, &c.owner->component->gameObject());
        }
        return;
    }
    if (!c.shape) return;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kTagCollider);
    }
    bool trigger = c.role == Role::Trigger;
    bool mesh = col.Geometry().kind == ColliderGeometry::Kind::Mesh;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (mesh && !trigger) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    c.object->setCollisionFlags(flags);
    c.object->setCollisionShape(c.shape);
    c.object->setFriction(col.friction());
    c.object->setRollingFriction(col.rollingFriction());
    c.object->setRestitution(col.bounciness());
    // Fixed things never wake; bodies coming near them are awake, which is all Bullet needs.
    c.object->forceActivationState(ISLAND_SLEEPING);
    c.stamp = PoseStamp(obj);
    c.object->setWorldTransform(WorldPose(obj) * c.centerOffset);
    dynamics().addCollisionObject(c.object.get(), trigger ? kGroupTrigger : kGroupStatic,
                                  trigger ? kMaskTrigger : kMaskStatic);
    c.inWorld = true;
}

// --- bodies -----------------------------------------------------------------------------------

void PhysicsSystem::Impl::TakeOut(BodyState& b) {
    if (!b.inWorld) return;
    dynamics().removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsSystem::Impl::BuildBody(BodyState& b) {
    TakeOut(b);
    GameObject& obj = b.component->gameObject();
    // Where the object is by the body, kept while the body's frame within the object changes.
    btTransform objectPose = ObjectPoseOf(b);
    for (ColliderState* part : b.parts)
        if (part->shapeDirty) BuildCollider(*part);
    std::vector<ColliderState*> usable;
    for (ColliderState* part : b.parts)
        if (part->shape) usable.push_back(part);

    btCollisionShape* shape = &b.empty;
    std::unique_ptr<btCompoundShape> compound;
    btTransform offset = btTransform::getIdentity();
    float inscribed = 0;
    btVector3 inertia(0, 0, 0);
    btTransform objectInverse = WorldPose(obj).inverse();
    if (usable.size() == 1) {
        // One shape: the body is centred on it, wherever it is on the object or below it.
        ColliderState* part = usable[0];
        const GameObject& po = part->collider->gameObject();
        offset = objectInverse * WorldPose(po) * part->centerOffset;
        part->relStamp = PoseStampUpTo(po, &obj);
        shape = part->shape;
        inscribed = part->inscribedRadius;
        shape->calculateLocalInertia(1.f, inertia);
    } else if (!usable.empty()) {
        // Several shapes: a compound about the object's origin, with the inertia of its parts
        // sharing the mass equally (moved to the origin).
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(usable.size()));
        btScalar share = btScalar(1) / static_cast<btScalar>(usable.size());
        inscribed = usable[0]->inscribedRadius;
        for (ColliderState* part : usable) {
            const GameObject& po = part->collider->gameObject();
            btTransform local = objectInverse * WorldPose(po) * part->centerOffset;
            compound->addChildShape(local, part->shape);
            part->relStamp = PoseStampUpTo(po, &obj);
            btVector3 own;
            part->shape->calculateLocalInertia(share, own);
            btVector3 d = local.getOrigin();
            btScalar d2 = d.length2();
            inertia +=
                own + btVector3(d2 - d.x() * d.x(), d2 - d.y() * d.y(), d2 - d.z() * d.z()) * share;
            inscribed = std::min(inscribed, part->inscribedRadius);
        }
        shape = compound.get();
    }
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);  // the old compound, if any, goes only now
    b.offset = offset;
    btTransform bodyPose = objectPose * offset;
    if (b.kinematic) {
        b.body->setWorldTransform(bodyPose);
        b.motion.target = bodyPose;
    } else {
        b.body->setCenterOfMassTransform(bodyPose);
    }
    b.body->setInterpolationWorldTransform(bodyPose);
    b.stepStart = bodyPose;
    b.written = bodyPose;
    b.inscribedRadius = inscribed;
    b.inertiaPerKg = inertia;
    b.sweepSphere.setUnscaledRadius(std::max(inscribed, 1e-3f));
    const Collider* first = usable.empty() ? nullptr : usable[0]->collider;
    b.body->setFriction(first ? first->friction() : 0.6f);
    b.body->setRollingFriction(first ? first->rollingFriction() : 0.f);
    b.body->setRestitution(first ? first->bounciness() : 0.f);
    b.shapeDirty = false;
    ConfigureBody(b);
}

void PhysicsSystem::Impl::ConfigureBody(BodyState& b) {
    if (stepping)
        return DeferToStepEnd([this, rb = b.component] {
            if (rb->state_.state && rb->state_.state->inWorld) ConfigureBody(*rb->state_.state);
        });
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    GameObject& obj = rb.gameObject();
    bool kinematic = rb.isKinematic_;
    bool wasKinematic = b.kinematic;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Without the static flag Bullet keeps it among the moving bodies and gives it the
        // velocity of each move.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setCcdMotionThreshold(0);
        b.kinematic = true;
        // It stands where its object is, from now on following it.
        Teleport(b, BodyPoseAtObject(b));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        b.stamp = PoseStamp(obj);
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(rb.mass_, b.inertiaPerKg * rb.mass_);
        body.updateInertiaTensor();
        float r = b.inscribedRadius;
        if (rb.continuousCollision_ && r > 0 && body.getCollisionShape()->isConvex()) {
            // Sweep once a step moves the body more than half its inner radius.
            body.setCcdMotionThreshold(0.5f * r);
            body.setCcdSweptSphereRadius(0.9f * r);
        } else {
            body.setCcdMotionThreshold(0);
        }
        b.kinematic = false;
        if (wasKinematic) {
            // Let go where the object is now (a parent may have moved it since the last step).
            Teleport(b, BodyPoseAtObject(b));
            b.written = body.getWorldTransform();
            b.ownChanges = obj.transform().ChangeCount();
            b.parentStamp = obj.parent() ? PoseStamp(*obj.parent()) : 0;
        }
    }
    // A ball slowing to a stop on a slight slope must roll back, so bodies never sleep.
    body.forceActivationState(DISABLE_DEACTIVATION);
    ApplyMotionSettings(b);
    int group = kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = kinematic ? kMaskKinematic : kMaskDynamic;
    if (!b.inWorld) {
        dynamics().addRigidBody(&body, group, mask);
        b.inWorld = true;
        return;
    }
    // Already in the world (the ball switched at every shot): it stays, with the filter of its
    // new mode; its pairs are made again by the next step under that filter. Taking it out and
    // back in would make Bullet allocate a new broadphase entry each time.
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    world->broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        proxy, &world->dispatcher);
}

void PhysicsSystem::Impl::ApplyMotionSettings(BodyState& b) {
    if (stepping)
        return DeferToStepEnd([this, rb = b.component] {
            if (rb->state_.state) ApplyMotionSettings(*rb->state_.state);
        });
    const RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bool pulled = rb.useGravity_ && !rb.isKinematic_;
    body.setGravity(pulled ? ToBt(gravity) : btVector3(0, 0, 0));
    // Bullet scales velocity by (1 - damping)^dt each step; this damping makes that exp(-drag dt).
    auto damping = [](float perSecond) { return perSecond > 0 ? 1.f - std::exp(-perSecond) : 0.f; };
    body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
}

void PhysicsSystem::Impl::Teleport(BodyState& b, const btTransform& t) {
    if (stepping)
        return DeferToStepEnd([this, rb = b.component, t] {
            if (rb->state_.state) Teleport(*rb->state_.state, t);
        });
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setWorldTransform(t);
        b.motion.target = t;
    } else {
        body.setCenterOfMassTransform(t);  // also turns its inertia with it
    }
    // No velocity from the jump, no sweep across it.
    body.setInterpolationWorldTransform(t);
    b.stepStart = t;
    if (b.inWorld) {
        // Contacts where it was are dropped now, not at the next step.
        world->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                         &world->dispatcher);
        dynamics().updateSingleAabb(&body);
    }
}

}  // namespace engine
