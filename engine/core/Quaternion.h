// SPDX-License-Identifier: MIT
// Rotations as unit quaternions, in the game's left-handed frame with angles in degrees.
// A positive angle follows the left-hand rule: about Z it turns +X towards +Y, about Y it turns
// +Z towards +X, about X it turns +Y towards +Z. Euler angles (x, y, z) compose as first z about
// Z, then x about X, then y about Y, all about the parent's axes; reading them back gives each
// angle in [0, 360).
#pragma once

#include "engine/core/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    // Rotation by `degrees` about `axis` (need not be unit length).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation whose forward (+Z) axis points along `forward`, with +Y as close to `up` as it can.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    // Euler angles (x, y, z) in degrees, each in [0, 360).
    Vector3 EulerAngles() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;                     // rotates v
    Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quaternion Normalized() const;

    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
