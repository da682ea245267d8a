// SPDX-License-Identifier: MIT
// The physics system's frame work: the Bullet world, the step, static and kinematic colliders
// following their objects before it, dynamic poses written back to their objects after it.
// Sections: pose helpers; the system's public face; following objects; writing poses back.
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

// --- pose helpers -----------------------------------------------------------------------------

namespace physics_detail {

uint64_t PoseStampUpTo(const GameObject& object, const GameObject* stop) {
    // Change counters only grow, so a hash of them along the chain (with the objects' identities,
    // for re-parenting) differs as soon as anything on the way moved.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const GameObject* p = &object; p && p != stop; p = p->parent()) {
        h = (h ^ p->transform().ChangeCount()) * 0x100000001b3ull;
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))) * 0x100000001b3ull;
    }
    return h;
}

uint64_t PoseStamp(const GameObject& object) { return PoseStampUpTo(object, nullptr); }

btTransform WorldPose(const GameObject& object) {
    const Transform& t = object.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

Vector3 AbsScale(const GameObject& object) {
    Vector3 s = object.transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool SameScale(Vector3 a, Vector3 b) {
    auto near = [](float x, float y) {
        return std::fabs(x - y) <= 1e-5f * std::fmax(1.f, std::fabs(x));
    };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

}  // namespace physics_detail

PhysicsSystem::Impl::Impl() {
    ResetWorld();
    // Bullet asks this of objects flagged for it (the triangle meshes). Bullet keeps one hook
    // for the whole process; ours keeps no state, so every world shares it, and it is set once
    // (a function-local static's start is thread-safe) so that worlds made on two threads do not
    // both write it.
    static const bool hooked = [] {
        gContactAddedCallback = &SmoothMeshEdgeContact;
        return true;
    }();
    (void)hooked;
}

PhysicsSystem::Impl::~Impl() {
    // Bodies and colliders leave the world before it goes; their components forget them.
    for (auto& c : colliders) {
        TakeOut(*c);
        c->collider->link_.state = nullptr;
        c->collider->link_.system = nullptr;
    }
    for (auto& b : bodies) {
        TakeOut(*b);
        b->component->state_.state = nullptr;
        b->component->state_.system = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

void PhysicsSystem::Impl::DeferToStepEnd(std::function<void()> change) {
    if (!stepChangeLogged)
        Log::Error(
            "physics: a body or collider changed while the world was stepping; the change "
            "is applied when the step ends");
    stepChangeLogged = true;
    afterStep.push_back(std::move(change));
}

void PhysicsSystem::Impl::ResetWorld() {
    world = spareWorld ? std::move(spareWorld) : std::make_unique<World>();
    worldUntouched = true;
    world->world.setGravity(ToBt(gravity));
    // Static colliders get their bounds refreshed when they move, not every step.
    world->world.setForceUpdateAllAabbs(false);
}

// --- the system's public face -----------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

PhysicsSystem::~PhysicsSystem() { impl_.reset(); }

void PhysicsSystem::SetGravity(Vector3 gravity) {
    impl_->gravity = gravity;
    impl_->dynamics().setGravity(ToBt(gravity));
    for (auto& b : impl_->bodies) impl_->ApplyMotionSettings(*b);
}

Vector3 PhysicsSystem::gravity() const { return impl_->gravity; }

void PhysicsSystem::SetMeshSource(MeshSource source) { impl_->meshSource = std::move(source); }

bool PhysicsSystem::PrepareScene(Scene& pending) {
    if (preparing_ != pending.serial()) {
        preparing_ = pending.serial();
        meshesPrepared_ = 0;
        preparingMeshes_.clear();
        for (size_t i = 0; i < pending.RootCount(); ++i)
            pending.Root(i)->GetComponentsInChildren(preparingMeshes_);
    }
    // The world the scene will step in first (a few milliseconds of allocation) ...
    if (!impl_->spareWorld) {
        impl_->spareWorld = std::make_unique<physics_detail::World>();
        return false;
    }
    // ... then a triangle tree a frame.
    if (meshesPrepared_ < preparingMeshes_.size()) {
        MeshCollider& c = *preparingMeshes_[meshesPrepared_++];
        if (!c.preparedShape())
            c.SetPreparedShape(physics_detail::BuildMeshParts(c, impl_->meshSource));
    }
    return meshesPrepared_ == preparingMeshes_.size();
}

void PhysicsSystem::SceneChanged(Scene* scene) {
    Impl& m = *impl_;
    preparing_ = 0;
    preparingMeshes_.clear();
    m.touching.clear();
    m.touchingBefore.clear();
    m.entered.clear();
    if (!scene) return;
    // Nothing of the old scene is left: a fresh world makes the new scene step exactly as it
    // would in a new program.
    if (m.bodies.empty() && m.colliders.empty() && !m.worldUntouched) m.ResetWorld();
    if (!scene->IsLive()) return;
    // A system added to a running scene takes in what is already enabled there.
    struct Walk {
        PhysicsSystem* sys;
        void Visit(GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Component* c = o.ComponentAt(i);
                if (!c->enabled()) continue;
                if (auto* rb = dynamic_cast<RigidBody*>(c); rb && !rb->inWorld()) rb->OnEnable();
                if (auto* col = dynamic_cast<Collider*>(c); col && !col->inWorld()) col->OnEnable();
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i));
        }
    } walk{this};
    for (size_t i = 0; i < scene->RootCount(); ++i) walk.Visit(*scene->Root(i));
}

void PhysicsSystem::PhysicsStep(Scene& /*scene*/, float dt) {
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    m.worldUntouched = false;
    m.Resolve();
    m.FollowObjects();
    m.stepping = true;
    // One Bullet step per engine step: the engine's fixed step is the physics step.
    m.dynamics().stepSimulation(dt, 0);
    m.stepping = false;
    for (auto& change : m.afterStep) change();
    m.afterStep.clear();
    ++m.steps;
    for (auto& b : m.bodies)
        if (b->inWorld && !b->kinematic) m.WriteBack(*b);
    m.CollectTriggerContacts();
    m.DeliverTriggerContacts();
}

void PhysicsSystem::LateUpdate(Scene& /*scene*/) {
    Impl& m = *impl_;
    // Bodies enabled this frame join now, so even before their first step they keep their pose.
    m.Resolve();
    for (auto& b : m.bodies) {
        if (!b->inWorld || b->kinematic) continue;
        // A transform set by game code since the step is a teleport for the next step: keep it.
        if (b->component->transform().ChangeCount() != b->ownChanges) continue;
        m.WriteBack(*b);
    }
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
    Stats s;
    for (const auto& b : impl_->bodies) s.bodies += b->inWorld ? 1 : 0;
    for (const auto& c : impl_->colliders) {
        if (!c->inWorld) continue;
        if (c->role == Role::Static) ++s.staticColliders;
        if (c->role == Role::Trigger) ++s.triggers;
    }
    s.steps = impl_->steps;
    return s;
}

// --- following objects ------------------------------------------------------------------------

void PhysicsSystem::Impl::FollowObjects() {
    for (auto& cp : colliders) {
        ColliderState& c = *cp;
        if (!c.inWorld) continue;
        const GameObject& obj = c.collider->gameObject();
        uint64_t s = PoseStamp(obj);
        if (s == c.stamp) continue;
        c.stamp = s;
        if (!SameScale(AbsScale(obj), c.builtScale)) {
            c.shapeDirty = true;
            BuildCollider(c);  // places it too
            continue;
        }
        PlaceCollider(c);
    }
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        GameObject& obj = b.component->gameObject();
        for (ColliderState* part : b.parts) {
            const GameObject& po = part->collider->gameObject();
            if (!SameScale(AbsScale(po), part->builtScale)) {
                part->shapeDirty = true;
                b.shapeDirty = true;
            } else if (&po != &obj && PoseStampUpTo(po, &obj) != part->relStamp) {
                b.shapeDirty = true;
            }
        }
        if (b.shapeDirty) BuildBody(b);
        if (b.kinematic) {
            uint64_t s = PoseStamp(obj);
            if (s != b.stamp) {
                b.stamp = s;
                b.motion.target = BodyPoseAtObject(b);
            }
        } else {
            if (obj.transform().ChangeCount() != b.ownChanges) {
                Teleport(b, BodyPoseAtObject(b));
                b.ownChanges = obj.transform().ChangeCount();
            }
            b.stepStart = b.body->getWorldTransform();
        }
    }
}

void PhysicsSystem::Impl::PlaceCollider(ColliderState& c) {
    if (!c.object) return;
    c.object->setWorldTransform(WorldPose(c.collider->gameObject()) * c.centerOffset);
    if (c.inWorld) dynamics().updateSingleAabb(c.object.get());
}

// --- writing poses back -----------------------------------------------------------------------

btTransform PhysicsSystem::Impl::BodyPoseAtObject(const BodyState& b) {
    return WorldPose(b.component->gameObject()) * b.offset;
}

btTransform PhysicsSystem::Impl::ObjectPoseOf(const BodyState& b) {
    return b.body->getWorldTransform() * b.offset.inverse();
}

void PhysicsSystem::Impl::WriteBack(BodyState& b) {
    const btTransform& t = b.body->getWorldTransform();
    GameObject& obj = b.component->gameObject();
    Transform& tr = obj.transform();
    const GameObject* parent = obj.parent();
    uint64_t parentStamp = parent ? PoseStamp(*parent) : 0;
    if (t == b.written && tr.ChangeCount() == b.ownChanges && parentStamp == b.parentStamp) return;
    // The world pose is the body's; the object's local pose is whatever gives it under the
    // parent, so a turning parent does not carry a rolling ball with it.
    btTransform pose = ObjectPoseOf(b);
    tr.SetPosition(FromBt(pose.getOrigin()));
    tr.SetRotation(FromBt(pose.getRotation()));
    b.written = t;
    b.ownChanges = tr.ChangeCount();
    b.parentStamp = parentStamp;
}

}  // namespace engine
