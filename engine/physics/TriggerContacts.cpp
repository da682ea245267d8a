// SPDX-License-Identifier: MIT
// Which trigger volumes bodies entered during a step, found after the Bullet step and delivered
// then, never from inside it. A body touches a trigger in a step when Bullet's contacts show them
// overlapping, or when the body's path through the step (a sphere swept from where it started to
// where it ended) crosses the trigger: a fast ball cannot skip a short volume between two steps.
// A pair touching now and not in the step before is an entry; it is reported once, to every
// component on the body's object, in the order of (body, trigger) enabling. Leaving and coming
// back is a new entry.
#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

using namespace physics_detail;

namespace {

// The trigger and the body of a Bullet object pair, if it is one.
bool TriggerAndBody(const btCollisionObject* a, const btCollisionObject* b, ColliderState*& trigger,
                    BodyState*& body) {
    if (a->getUserIndex() != kTagCollider || b->getUserIndex() != kTagBody) return false;
    auto* c = static_cast<ColliderState*>(a->getUserPointer());
    if (c->role != Role::Trigger) return false;
    trigger = c;
    body = static_cast<BodyState*>(b->getUserPointer());
    return true;
}

// Collects every trigger the swept sphere meets, not only the nearest.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    PhysicsSystem::Impl* impl;
    BodyState* body;
    TriggerSweep(PhysicsSystem::Impl* i, BodyState* b) : impl(i), body(b) {
        m_collisionFilterGroup = kGroupDynamic;
        m_collisionFilterMask = kGroupTrigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (o->getUserIndex() == kTagCollider) {
            auto* c = static_cast<ColliderState*>(o->getUserPointer());
            if (c->role == Role::Trigger) impl->Touch(body, c);
        }
        return m_closestHitFraction;  // unchanged, so farther triggers are still reported
    }
};

}  // namespace

void PhysicsSystem::Impl::Touch(BodyState* b, ColliderState* trigger) {
    if (trigger->owner == b) return;  // a body does not enter its own trigger
    touching.push_back({b->serial, trigger->serial, b, trigger});
}

void PhysicsSystem::Impl::CollectTriggerContacts() {
    touching.clear();
    btCollisionDispatcher& d = world->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        ColliderState* trigger = nullptr;
        BodyState* body = nullptr;
        if (!TriggerAndBody(m->getBody0(), m->getBody1(), trigger, body) &&
            !TriggerAndBody(m->getBody1(), m->getBody0(), trigger, body))
            continue;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() <= 0) {
                Touch(body, trigger);
                break;
            }
    }
    // Bullet's contacts are those of the step's start; the sweep covers the way to its end.
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld || b.kinematic || b.inscribedRadius <= 0) continue;
        const btVector3& from = b.stepStart.getOrigin();
        const btVector3& to = b.body->getWorldTransform().getOrigin();
        if ((to - from).length2() < btScalar(1e-12)) continue;
        TriggerSweep sweep(this, &b);
        btQuaternion none = btQuaternion::getIdentity();
        dynamics().convexSweepTest(&b.sweepSphere, btTransform(none, from), btTransform(none, to),
                                   sweep);
    }
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

    entered.clear();
    size_t j = 0;
    for (const TriggerPair& p : touching) {
        while (j < touchingBefore.size() && touchingBefore[j] < p) ++j;
        if (j < touchingBefore.size() && touchingBefore[j] == p) continue;
        entered.push_back({p.body, p.trigger, &p.body->component->gameObject(),
                           &p.trigger->collider->gameObject()});
    }
    std::swap(touching, touchingBefore);
}

void PhysicsSystem::Impl::DeliverTriggerContacts() {
    // Callbacks may hide things, teleport the body or switch it to kinematic; an entry whose
    // body or trigger has left the world by its turn is dropped. Objects are not deleted before
    // the end of the frame, so the pointers stay good while the entry is delivered.
    for (size_t i = 0; i < entered.size(); ++i) {
        TriggerEntry e = entered[i];
        if (!e.body || !e.trigger) continue;
        GameObject& bodyObject = *e.bodyObject;
        for (size_t k = 0; k < bodyObject.ComponentCount(); ++k)
            bodyObject.ComponentAt(k)->OnTriggerEnter(*e.triggerObject);
    }
    entered.clear();
}

void PhysicsSystem::Impl::ForgetTriggers(const BodyState* b, const ColliderState* c) {
    auto involved = [b, c](const TriggerPair& p) {
        return (b && p.body == b) || (c && p.trigger == c);
    };
    std::erase_if(touching, involved);
    std::erase_if(touchingBefore, involved);
    for (TriggerEntry& e : entered)
        if ((b && e.body == b) || (c && e.trigger == c)) e.body = nullptr;
}

}  // namespace engine
