// Bullet shapes from collider geometry at the object's scale, triangle meshes with their search
// tree, and the smoothing of contacts on a mesh's inner edges (a ball rolling over a flat run of
// triangles would otherwise feel the seams between them as small bumps).
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

namespace {

float MaxOf(float a, float b) { return std::max(a, b); }

// Gets the collider's triangles once (from code, or by name from the mesh source) and builds the
// tree and the edge data Bullet needs for them.
bool LoadMesh(ColliderState& c, const MeshCollider& col,
              const PhysicsSystem::MeshSource& meshSource, std::string& why) {
    if (c.meshLoaded) {
        if (c.meshShape) return true;
        why = c.lastProblem.empty() ? "its mesh could not be loaded" : c.lastProblem;
        return false;
    }
    c.meshLoaded = true;
    std::shared_ptr<const TriangleMesh> mesh = col.mesh();
    if (!mesh) {
        if (!meshSource) {
            why = "no triangles were given and there is no mesh source for '" + col.meshName() + "'";
            return false;
        }
        auto loaded = std::make_shared<TriangleMesh>();
        if (!meshSource(col.gameObject(), col.meshName(), *loaded)) {
            why = "the mesh source has no mesh '" + col.meshName() + "'";
            return false;
        }
        mesh = std::move(loaded);
    }
    if (!mesh->Check(why)) return false;
    c.mesh = mesh;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->TriangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(mesh->positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    c.meshArray->addIndexedMesh(part, PHY_INTEGER);
    c.meshShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
    c.edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(c.meshShape.get(), c.edgeInfo.get());
    return true;
}

}  // namespace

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
            if (SameScale(s, Vector3::One())) {
                c.shape = c.meshShape.get();
            } else {
                c.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(c.meshShape.get(), ToBt(s));
            }
            break;
        }
    }
    if (c.ownedShape) c.shape = c.ownedShape.get();
    return c.shape != nullptr;
}

bool SmoothMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0,
                           int index0, const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // Bullet's edge fix expects the mesh as the second object of the contact.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        // The mesh is the first object: turn the point round, fix it, turn it back.
        btManifoldPoint turned = cp;
        turned.m_localPointA = cp.m_localPointB;
        turned.m_localPointB = cp.m_localPointA;
        turned.m_positionWorldOnA = cp.m_positionWorldOnB;
        turned.m_positionWorldOnB = cp.m_positionWorldOnA;
        turned.m_normalWorldOnB = -cp.m_normalWorldOnB;
        btAdjustInternalEdgeContacts(turned, w0, w1, partId0, index0);
        cp.m_normalWorldOnB = -turned.m_normalWorldOnB;
        cp.m_positionWorldOnA = turned.m_positionWorldOnB;
        cp.m_localPointA = turned.m_localPointB;
    }
    return true;
}

}  // namespace engine::physics_detail
