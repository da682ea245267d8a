// SPDX-License-Identifier: MIT
// The simple collider shapes: their fields for scene files and the geometry they hand to the world.
#include "engine/physics/PrimitiveColliders.h"

namespace engine {

void BoxCollider::Describe(ComponentType<BoxCollider>& t) {
    DescribeCommon(t);
    // The member is registered directly, so a value written through this field does not pass
    // through SetSize() or its Changed() call.
    t.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vector3 s) {
    // Store first, then call Changed(), so a Geometry() call made from there on reads the new
    // size.
    size_ = s;
    Changed();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    // Full edge lengths in local units, neither halved nor multiplied by the object's scale.
    g.size = size_;
    return g;
}

void SphereCollider::Describe(ComponentType<SphereCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    Changed();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    // Only the radius matters for this kind; the other measurements keep the defaults of
    // ColliderGeometry.
    g.kind = ColliderGeometry::Kind::Sphere;
    g.radius = radius_;
    return g;
}

void CapsuleCollider::Describe(ComponentType<CapsuleCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    Changed();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    Changed();
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.radius = radius_;
    // End-to-end length, caps included: with the default radius 0.5 and height 2, the straight
    // part is 2 - 2 x 0.5 = 1.
    g.height = height_;
    g.axis = direction_;
    return g;
}

void CylinderCollider::Describe(ComponentType<CylinderCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &CylinderCollider::radius_);
    t.Field("height", &CylinderCollider::height_);
}

void CylinderCollider::SetRadius(float r) {
    radius_ = r;
    Changed();
}

void CylinderCollider::SetHeight(float h) {
    height_ = h;
    Changed();
}

ColliderGeometry CylinderCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Cylinder;
    g.radius = radius_;
    // No axis is set here, unlike the capsule, because a cylinder's height runs along the object's
    // Y.
    g.height = height_;
    return g;
}

}  // namespace engine
