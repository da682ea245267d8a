// SPDX-License-Identifier: MIT
// The simple collider shapes: box, sphere, capsule and cylinder, each sized in its object's local
// units and scaled with the object (a sphere or a round side takes the largest of the scales
// across it). All are solid and convex, so a dynamic body may use any of them.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ColliderOf<BoxCollider> {
public:
    static void Describe(ComponentType<BoxCollider>& t);

    // Edge lengths along the object's X, Y, Z, engine units; typically (1, 1, 1).
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    ColliderGeometry Geometry() const override;

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public ColliderOf<SphereCollider> {
public:
    static void Describe(ComponentType<SphereCollider>& t);

    // Radius, engine units; typically 0.5 (the ball).
    float radius() const { return radius_; }
    void SetRadius(float r);

    ColliderGeometry Geometry() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public ColliderOf<CapsuleCollider> {
public:
    static void Describe(ComponentType<CapsuleCollider>& t);

    // Radius of the round ends and the waist, engine units; typically 0.5.
    float radius() const { return radius_; }
    void SetRadius(float r);
    // Length from end to end, caps included, engine units; typically 2. At most 2 x radius makes
    // it a sphere.
    float height() const { return height_; }
    void SetHeight(float h);
    // The axis its length runs along: 0 = X, 1 = Y (default), 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderGeometry Geometry() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

class CylinderCollider : public ColliderOf<CylinderCollider> {
public:
    static void Describe(ComponentType<CylinderCollider>& t);

    // Radius, engine units; typically 0.5.
    float radius() const { return radius_; }
    void SetRadius(float r);
    // Height along the object's Y axis, flat ends included, engine units; typically 1.
    float height() const { return height_; }
    void SetHeight(float h);

    ColliderGeometry Geometry() const override;

private:
    float radius_ = 0.5f;
    float height_ = 1.f;
};

}  // namespace engine
