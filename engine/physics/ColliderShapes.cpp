// SPDX-License-Identifier: MIT
// Bullet shapes from collider geometry at the object's scale, triangle meshes with their search
// tree, and the smoothing of contacts on a mesh's inner edges (a ball rolling over a flat run of
// triangles would otherwise feel the seams between them as small bumps).
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

namespace {

float MaxOf(float a, float b) { return std::max(a, b); }

// The collider's parts, made once: those prepared while its scene was held back, else now.
bool LoadMesh(ColliderState& c, const MeshCollider& col,
              const PhysicsSystem::MeshSource& meshSource, std::string& why) {
    if (!c.meshLoaded) {
        c.meshLoaded = true;
        c.meshParts = col.preparedShape();
        if (!c.meshParts) c.meshParts = BuildMeshParts(col, meshSource);
    }
    if (c.meshParts->tree) return true;
    why = c.meshParts->problem;
    return false;
}

}  // namespace

std::shared_ptr<const MeshShapeParts> BuildMeshParts(const MeshCollider& col,
                                                     const PhysicsSystem::MeshSource& meshSource) {
    auto parts = std::make_shared<MeshShapeParts>();
    std::shared_ptr<const TriangleMesh> mesh = col.mesh();
    if (!mesh) {
        if (!meshSource) {
            parts->problem =
                "no triangles were given and there is no mesh source for '" + col.meshName() + "'";
            return parts;
        }
        auto loaded = std::make_shared<TriangleMesh>();
        if (!meshSource(col.gameObject(), col.meshName(), *loaded)) {
            parts->problem = "the mesh source has no mesh '" + col.meshName() + "'";
            return parts;
        }
        mesh = std::move(loaded);
    }
    if (!mesh->Check(parts->problem)) return parts;
    parts->mesh = mesh;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->TriangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(mesh->positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    parts->array = std::make_unique<btTriangleIndexVertexArray>();
    parts->array->addIndexedMesh(part, PHY_INTEGER);
    parts->tree = std::make_unique<btBvhTriangleMeshShape>(parts->array.get(), true);
    parts->edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(parts->tree.get(), parts->edges.get());
    return parts;
}

bool BuildShape(ColliderState& c, const PhysicsSystem::MeshSource& meshSource, std::string& why) {
    const Collider& col = *c.collider;
    const GameObject& obj = col.gameObject();
    c.shape = nullptr;
    c.ownedShape.reset();
    c.inscribedRadius = 0;
    Vector3 s = AbsScale(obj);
    c.builtScale = s;
    c.centerOffset.setIdentity();
    if (!col.CheckGeometry(why)) return false;
    // The centre is a point of the object, so it takes the object's scale with its sign.
    c.centerOffset.setOrigin(ToBt(Vector3::Scale(col.center(), obj.transform().lossyScale())));

    ColliderGeometry g = col.Geometry();
    using Kind = ColliderGeometry::Kind;
    switch (g.kind) {
        case Kind::Box: {
            btVector3 half = ToBt(Vector3::Scale(g.size, s) * 0.5f);
            c.ownedShape = std::make_unique<btBoxShape>(half);
            c.inscribedRadius = std::min({half.x(), half.y(), half.z()});
            break;
        }
        case Kind::Sphere: {
            float r = g.radius * MaxOf(s.x, MaxOf(s.y, s.z));
            c.ownedShape = std::make_unique<btSphereShape>(r);
            c.inscribedRadius = r;
            break;
        }
        case Kind::Capsule: {
            int a = g.axis;
            float along = a == 0 ? s.x : a == 1 ? s.y : s.z;
            float across = a == 0 ? MaxOf(s.y, s.z) : a == 1 ? MaxOf(s.x, s.z) : MaxOf(s.x, s.y);
            float r = g.radius * across;
            // Bullet's capsule height is the straight part between the two caps.
            float straight = std::max(0.f, g.height * along - 2.f * r);
            if (a == 0)
                c.ownedShape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (a == 2)
                c.ownedShape = std::make_unique<btCapsuleShapeZ>(r, straight);
            else
                c.ownedShape = std::make_unique<btCapsuleShape>(r, straight);
            c.inscribedRadius = r;
            break;
        }
        case Kind::Cylinder: {
            float r = g.radius * MaxOf(s.x, s.z);
            float halfHeight = 0.5f * g.height * s.y;
            c.ownedShape = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
            c.inscribedRadius = std::min(r, halfHeight);
            break;
        }
        case Kind::Mesh: {
            const auto* mc = dynamic_cast<const MeshCollider*>(&col);
            if (!mc) {
                why = "only a MeshCollider can have a triangle mesh";
                return false;
            }
            if (!LoadMesh(c, *mc, meshSource, why)) return false;
            btBvhTriangleMeshShape* tree = c.meshParts->tree.get();
            if (SameScale(s, Vector3::One())) {
                c.shape = tree;
            } else {
                c.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(tree, ToBt(s));
            }
            break;
        }
    }
    if (c.ownedShape) c.shape = c.ownedShape.get();
    return c.shape != nullptr;
}

namespace {

// The triangle tree of a mesh collider and the scale it is drawn at.
const btBvhTriangleMeshShape* TreeOf(const btCollisionObjectWrapper* mesh, btVector3& scale) {
    const btCollisionShape* top = mesh->getCollisionObject()->getCollisionShape();
    scale.setValue(1, 1, 1);
    if (top->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        const auto* scaled = static_cast<const btScaledBvhTriangleMeshShape*>(top);
        scale = scaled->getLocalScaling();
        return scaled->getChildShape();
    }
    if (top->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return static_cast<const btBvhTriangleMeshShape*>(top);
    return nullptr;
}

// Which edges of a mesh triangle (0: v0-v1, 1: v1-v2, 2: v2-v0) have a neighbour in the same
// plane, from the edge data made when the mesh was loaded.
void FlatEdges(const btBvhTriangleMeshShape& tree, int partId, int index, bool flat[3]) {
    flat[0] = flat[1] = flat[2] = false;
    const btTriangleInfoMap* map = tree.getTriangleInfoMap();
    if (!map) return;
    // Bullet's key for a triangle; a triangle that shares no edge has no entry.
    const btTriangleInfo* info = map->find((partId << (31 - MAX_NUM_PARTS_IN_BITS)) | index);
    if (!info) return;
    flat[0] = info->m_edgeV0V1Angle == btScalar(0);
    flat[1] = info->m_edgeV1V2Angle == btScalar(0);
    flat[2] = info->m_edgeV2V0Angle == btScalar(0);
}

// Whether the mesh has a triangle on the segment from `from` to `to` (world).
bool MeshOnSegment(const btCollisionObjectWrapper* mesh, const btBvhTriangleMeshShape& tree,
                   const btVector3& scale, const btVector3& from, const btVector3& to) {
    struct Hit : btTriangleRaycastCallback {
        bool any = false;
        Hit(const btVector3& a, const btVector3& b) : btTriangleRaycastCallback(a, b) {}
        btScalar reportHit(const btVector3&, btScalar fraction, int, int) override {
            any = true;
            return fraction;
        }
    };
    btTransform toLocal = mesh->getCollisionObject()->getWorldTransform().inverse();
    btVector3 a = (toLocal * from) / scale, b = (toLocal * to) / scale;
    Hit hit(a, b);
    // A query that changes nothing; Bullet only lacks the const.
    const_cast<btBvhTriangleMeshShape&>(tree).performRaycast(&hit, a, b);
    return hit.any;
}

// A ball on a mesh, after Bullet's edge fix. Where the ball's centre lies above the triangle the
// contact is exact already. Where it lies beyond the triangle across edges shared with triangles
// in the same plane, Bullet has given the contact the face normal but left it where the edge was,
// off to the side of the ball, where rolling turns it up and down and the ball bobs and loses
// speed; when the mesh does go on under the centre, the contact becomes the one the triangle there
// reports: below the centre, at the plane's distance. Where nothing is under the centre (a cup)
// or the centre lies beyond a rim or crease, a face normal would hold the ball up, so the contact
// keeps the normal it was found with.
// `p` has the mesh as its second object; `found` is the point before Bullet's fix.
void SettleBall(btManifoldPoint& p, const btManifoldPoint& found,
                const btCollisionObjectWrapper* mesh, const btCollisionObjectWrapper* other,
                int partId, int index) {
    if (other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return;
    const auto* tri = static_cast<const btTriangleShape*>(mesh->getCollisionShape());
    const btTransform& pose = mesh->getWorldTransform();
    btVector3 v[3] = {pose * tri->m_vertices1[0], pose * tri->m_vertices1[1],
                      pose * tri->m_vertices1[2]};
    btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
    if (face.length2() < btScalar(1e-12)) return;
    face.normalize();
    btVector3 center = other->getWorldTransform().getOrigin();
    btScalar height = (center - v[0]).dot(face);
    btVector3 below = center - face * height;  // the centre brought down into the plane
    bool beyond[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        btVector3 edge = v[(i + 1) % 3] - v[i];
        beyond[i] = edge.cross(below - v[i]).dot(face) < -btScalar(1e-5) * edge.length();
        inside = inside && !beyond[i];
    }
    if (inside) return;
    bool faceNormal = btFabs(p.m_normalWorldOnB.dot(face)) > btScalar(0.9999);
    btVector3 scale;
    const btBvhTriangleMeshShape* tree = TreeOf(mesh, scale);
    bool acrossFlatEdges = tree != nullptr;
    if (tree) {
        bool flat[3];
        FlatEdges(*tree, partId, index, flat);
        for (int i = 0; i < 3; ++i)
            if (beyond[i] && !flat[i]) acrossFlatEdges = false;
    }
    btVector3 n = height >= 0 ? face : -face;
    if (faceNormal && acrossFlatEdges &&
        MeshOnSegment(mesh, *tree, scale, center, below - n * btScalar(1e-3))) {
        btScalar r = static_cast<const btSphereShape*>(other->getCollisionShape())->getRadius();
        p.m_normalWorldOnB = n;
        p.m_distance1 = btFabs(height) - r;
        p.m_positionWorldOnA = center - n * r;
        p.m_positionWorldOnB = p.m_positionWorldOnA - n * p.m_distance1;
        p.m_localPointA =
            other->getCollisionObject()->getWorldTransform().invXform(p.m_positionWorldOnA);
        p.m_localPointB =
            mesh->getCollisionObject()->getWorldTransform().invXform(p.m_positionWorldOnB);
    } else if (faceNormal) {
        p = found;
    }
}

void SmoothContact(btManifoldPoint& p, const btCollisionObjectWrapper* mesh,
                   const btCollisionObjectWrapper* other, int partId, int index) {
    btManifoldPoint found = p;
    btAdjustInternalEdgeContacts(p, mesh, other, partId, index);
    SettleBall(p, found, mesh, other, partId, index);
}

// The same contact seen from the other object.
btManifoldPoint Turned(const btManifoldPoint& cp) {
    btManifoldPoint t = cp;
    t.m_localPointA = cp.m_localPointB;
    t.m_localPointB = cp.m_localPointA;
    t.m_positionWorldOnA = cp.m_positionWorldOnB;
    t.m_positionWorldOnB = cp.m_positionWorldOnA;
    t.m_normalWorldOnB = -cp.m_normalWorldOnB;
    return t;
}

}  // namespace

bool SmoothMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0,
                           int index0, const btCollisionObjectWrapper* w1, int partId1,
                           int index1) {
    // Bullet's edge fix expects the mesh as the second object of the contact.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        SmoothContact(cp, w1, w0, partId1, index1);
    } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btManifoldPoint turned = Turned(cp);
        SmoothContact(turned, w0, w1, partId0, index0);
        cp = Turned(turned);
    }
    return true;
}

}  // namespace engine::physics_detail
