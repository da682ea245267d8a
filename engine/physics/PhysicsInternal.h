// SPDX-License-Identifier: MIT
// Shared by the physics sources only, never included outside engine/physics: the Bullet side of
// bodies and colliders, the world that holds them and the system's private state (the index of
// source files is at PhysicsSystem::Impl). Our frame is left-handed and Bullet's maths does not
// care: positions and quaternions map component for component (x, y, z, w).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class GameObject;

namespace physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Collision filter groups: who may touch whom. Kinematic bodies pass through static colliders
// (nothing could stop them anyway) but still enter triggers.
enum FilterGroup : int {
    kGroupDynamic = 1,
    kGroupKinematic = 2,
    kGroupStatic = 4,
    kGroupTrigger = 8
};
constexpr int kMaskDynamic = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

// What a Bullet collision object's user pointer is, kept in its user index.
enum ObjectTag : int { kTagBody = 1, kTagCollider = 2 };

struct BodyState;

enum class Role {
    Unresolved,  // just enabled; the next step decides
    Static,      // its own fixed collision object, following its object
    Trigger,     // its own collision object with no contact response
    BodyPart,    // a shape of a rigid body
    LeftOut,     // cannot take part (a triangle mesh on a moving body); logged
};

// A triangle mesh as Bullet collides with it: the numbers, Bullet's view of them, the tree and
// the edge smoothing. Made once per collider, unscaled; shared by whatever shapes are built on it.
struct MeshShapeParts {
    std::shared_ptr<const TriangleMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    std::unique_ptr<btTriangleInfoMap> edges;
    std::string problem;  // why there is no tree
};
// Gets the collider's triangles (from code, or by name from the mesh source) and builds their
// parts (ColliderShapes.cpp); `tree` is null, with the reason in `problem`, when they are unusable.
std::shared_ptr<const MeshShapeParts> BuildMeshParts(const MeshCollider& col,
                                                     const PhysicsSystem::MeshSource& meshSource);

// The world's record of one enabled collider.
struct ColliderState {
    Collider* collider = nullptr;
    uint32_t serial = 0;  // order of enabling; sorts trigger reports
    Role role = Role::Unresolved;
    BodyState* owner = nullptr;  // BodyPart: its body; Trigger: the body it rides on, if any

    // The shape, built for `builtScale` (null while the collider's geometry is unusable). It is
    // `ownedShape`, or for an unscaled triangle mesh the mesh tree itself.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionShape> ownedShape;
    bool shapeDirty = true;
    Vector3 builtScale{1, 1, 1};
    btTransform centerOffset = btTransform::getIdentity();  // shape centre in the object's frame
    float inscribedRadius = 0;  // radius of the largest sphere inside the shape (CCD, sweeps)
    std::string lastProblem;    // last geometry error logged, so a repeat is not logged again

    // Triangle meshes: their tree, made once (possibly while the scene was held back).
    std::shared_ptr<const MeshShapeParts> meshParts;
    bool meshLoaded = false;

    // Static colliders and triggers have a collision object of their own.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    uint64_t stamp = 0;     // pose stamp of the object when last placed
    uint64_t relStamp = 0;  // BodyPart: stamp of the transforms from this object up to the body's
};

// Gives Bullet the pose of a kinematic body at each step; Bullet derives its velocity from the
// change. Dynamic poses are read from the body itself, so writes are ignored.
struct KinematicTarget : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

// The world's record of one enabled rigid body.
struct BodyState {
    RigidBody* component = nullptr;
    uint32_t serial = 0;
    KinematicTarget motion;
    btEmptyShape empty;  // the shape of a body with no usable collider
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> parts;  // in enabling order
    // Where the Bullet body sits in its object's frame: a body of one collider is centred on
    // that collider (no compound shape needed), one of several on the object's origin.
    btTransform offset = btTransform::getIdentity();
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematic = false;  // the mode it was put in the world with
    float inscribedRadius = 0;
    btVector3 inertiaPerKg{0, 0, 0};  // of its shape, for a mass of 1 kg
    btSphereShape sweepSphere{0.5f};  // swept along each step's path to find triggers
    btTransform stepStart = btTransform::getIdentity();
    uint64_t ownChanges = 0;   // its transform's change count after the body last wrote it
    uint64_t parentStamp = 0;  // pose stamp of the parent then
    uint64_t stamp = 0;        // kinematic: pose stamp of the object when last followed
    btTransform written = btTransform::getIdentity();
};

// Bullet's collision set-up, except that two flat-sided convex shapes (a cylinder standing on a
// box) get several contact points per step, so a body does not rock on the one point Bullet would
// find first. Round shapes keep the single point: turning a ball to look for more points would
// find false ones and set a resting ball creeping.
class CollisionSetup : public btDefaultCollisionConfiguration {
public:
    CollisionSetup() : btDefaultCollisionConfiguration(Pools()), flatPairs_(m_pdSolver) {
        flatPairs_.m_numPerturbationIterations = 3;
        flatPairs_.m_minimumPointsPerturbationThreshold = 3;
    }
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int type0, int type1) override {
        btCollisionAlgorithmCreateFunc* f =
            btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(type0, type1);
        return f == m_convexConvexCreateFunc && Flat(type0) && Flat(type1) ? &flatPairs_ : f;
    }

private:
    // Bullet's pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB a world, every
    // page written when the pool is made); a course has a ball and a few dozen colliders, so a
    // sixteenth of that never runs out, and a pool that did would only fall back to the heap.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    static bool Flat(int type) {
        return type == BOX_SHAPE_PROXYTYPE || type == CYLINDER_SHAPE_PROXYTYPE;
    }
    btConvexConvexAlgorithm::CreateFunc flatPairs_;
};

struct World {
    CollisionSetup config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// A body overlapping a trigger during a step.
struct TriggerPair {
    uint32_t bodySerial;
    uint32_t triggerSerial;
    BodyState* body;
    ColliderState* trigger;
    bool operator<(const TriggerPair& o) const {
        return bodySerial != o.bodySerial ? bodySerial < o.bodySerial
                                          : triggerSerial < o.triggerSerial;
    }
    bool operator==(const TriggerPair& o) const {
        return bodySerial == o.bodySerial && triggerSerial == o.triggerSerial;
    }
};

// A report waiting for delivery; emptied (null body) when either side leaves the world first.
struct TriggerEntry {
    BodyState* body;
    ColliderState* trigger;
    GameObject* bodyObject;
    GameObject* triggerObject;
};

// Pose stamp: changes whenever the object or any parent is moved, turned, scaled or re-parented.
uint64_t PoseStamp(const GameObject& object);
// The same for the transforms from `object` up to, not including, `stop`.
uint64_t PoseStampUpTo(const GameObject& object, const GameObject* stop);
btTransform WorldPose(const GameObject& object);
// The object's world scale, each component made positive.
Vector3 AbsScale(const GameObject& object);
bool SameScale(Vector3 a, Vector3 b);

// Builds the Bullet shape of a collider for its object's scale (ColliderShapes.cpp). False, with
// the reason, when the geometry cannot be used; the state's shape is then null.
bool BuildShape(ColliderState& c, const PhysicsSystem::MeshSource& meshSource, std::string& why);
// Smooths contacts on the inner edges of triangle meshes; Bullet calls it for objects that ask.
bool SmoothMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0,
                           int index0, const btCollisionObjectWrapper* w1, int partId1, int index1);

// A number as messages show it: "-2", "0.5".
std::string NumberText(float v);
// Logs, once per program, that physics components are enabled with no physics system to join.
void NoPhysicsSystem(const Component& c);

}  // namespace physics_detail

// The system's work is spread over:
//   PhysicsSystem.cpp    the world, the step, colliders following their objects, poses written back
//   PhysicsBodies.cpp    joining and leaving, which body owns a collider, building shapes and bodies
//   ColliderShapes.cpp   Bullet shapes from collider geometry, triangle meshes and their edges
//   TriggerContacts.cpp  which trigger volumes bodies entered during a step, and their delivery
struct PhysicsSystem::Impl {
    using BodyState = physics_detail::BodyState;
    using ColliderState = physics_detail::ColliderState;

    Impl();
    ~Impl();

    PhysicsSystem* owner = nullptr;
    Vector3 gravity{0, -9.81f, 0};
    MeshSource meshSource;
    std::unique_ptr<physics_detail::World> world;
    // Made while a scene is held back, so its hand-over does not pay for a new world.
    std::unique_ptr<physics_detail::World> spareWorld;
    bool worldUntouched = false;  // nothing has joined it or stepped in it since it was made
    std::vector<std::unique_ptr<BodyState>> bodies;         // in enabling order
    std::vector<std::unique_ptr<ColliderState>> colliders;  // in enabling order
    uint32_t nextSerial = 1;
    bool structureDirty = false;  // something joined or left: owners are worked out again
    // Bullet's world must not change while it steps. Nothing in the engine calls component code
    // inside the step (trigger contacts are delivered after it), so a change asked for then comes
    // from a new call path: it waits in `afterStep` until the step ends, and the system says so
    // once.
    bool stepping = false;
    std::vector<std::function<void()>> afterStep;
    bool stepChangeLogged = false;
    // Keeps `change` for the end of the step (callers check `stepping` first).
    void DeferToStepEnd(std::function<void()> change);
    uint64_t steps = 0;
    std::vector<physics_detail::TriggerPair> touching;        // this step
    std::vector<physics_detail::TriggerPair> touchingBefore;  // the step before
    std::vector<physics_detail::TriggerEntry> entered;

    btDiscreteDynamicsWorld& dynamics() { return world->world; }
    // Starts a fresh world (a new scene steps exactly as the same scene did before), the spare
    // one if there is one.
    void ResetWorld();

    // Joining and leaving (PhysicsBodies.cpp).
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    // Works out owners and rebuilds what changed; runs before every step.
    void Resolve();
    void ResolveRole(ColliderState& c);
    BodyState* FindBody(GameObject& from);
    void BuildCollider(ColliderState& c);
    void PlaceCollider(ColliderState& c);
    void BuildBody(BodyState& b);
    // Puts the body in the world in the mode its component asks for (kinematic or dynamic).
    void ConfigureBody(BodyState& b);
    void TakeOut(BodyState& b);
    void TakeOut(ColliderState& c);
    // Gravity and drag of a body from its component.
    void ApplyMotionSettings(BodyState& b);
    // Puts a body at `t` (its Bullet pose) with no sweep and no contact left from where it was.
    void Teleport(BodyState& b, const btTransform& t);
    // The Bullet pose of a body whose object is at its world pose now, and the object pose of
    // the body where Bullet has it.
    static btTransform BodyPoseAtObject(const BodyState& b);
    static btTransform ObjectPoseOf(const BodyState& b);

    // The step (PhysicsSystem.cpp).
    void FollowObjects();
    void WriteBack(BodyState& b);

    // Trigger reports (TriggerContacts.cpp).
    void CollectTriggerContacts();
    void DeliverTriggerContacts();
    void ForgetTriggers(const BodyState* b, const ColliderState* c);
    void Touch(BodyState* b, ColliderState* trigger);
};

}  // namespace engine
