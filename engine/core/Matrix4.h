// SPDX-License-Identifier: MIT
// 4x4 matrices for placing objects and cameras, stored column-major so they go to GL as they are.
// Same left-handed frame as Vector.h and Quaternion.h: +X right, +Y up, +Z forward; a camera
// looks along its own +Z. Perspective maps view depth near..far to clip depth -1..1 (GL's range).
// Header-only: Transform (scene) builds LocalToWorld with it and the renderer feeds it to shaders.
#pragma once

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

struct Matrix4 {
    // m[column * 4 + row]
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4 Identity() { return {}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* Data() const { return m; }

    constexpr Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
                r(row, c) = s;
            }
        return r;
    }

    static constexpr Matrix4 Translate(Vector3 t) {
        Matrix4 r;
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        return r;
    }
    static constexpr Matrix4 Scale(Vector3 s) {
        Matrix4 r;
        r(0, 0) = s.x;
        r(1, 1) = s.y;
        r(2, 2) = s.z;
        return r;
    }
    // Rotation matrix of a unit quaternion (rotates column vectors like q * v does).
    static constexpr Matrix4 Rotate(const Quaternion& q) {
        Matrix4 r;
        float x = q.x, y = q.y, z = q.z, w = q.w;
        r(0, 0) = 1 - 2 * (y * y + z * z);
        r(0, 1) = 2 * (x * y - w * z);
        r(0, 2) = 2 * (x * z + w * y);
        r(1, 0) = 2 * (x * y + w * z);
        r(1, 1) = 1 - 2 * (x * x + z * z);
        r(1, 2) = 2 * (y * z - w * x);
        r(2, 0) = 2 * (x * z - w * y);
        r(2, 1) = 2 * (y * z + w * x);
        r(2, 2) = 1 - 2 * (x * x + y * y);
        return r;
    }
    // Scale first, then rotation, then translation: the local-to-parent matrix of a pose.
    static constexpr Matrix4 TRS(Vector3 t, const Quaternion& q, Vector3 s) {
        Matrix4 r = Rotate(q);
        for (int row = 0; row < 3; ++row) {
            r(row, 0) *= s.x;
            r(row, 1) *= s.y;
            r(row, 2) *= s.z;
        }
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        return r;
    }

    // World-to-view matrix of a camera at `position` with rotation `rotation` (scale ignored,
    // so a scaled camera object still gives a rigid view).
    static constexpr Matrix4 View(Vector3 position, const Quaternion& rotation) {
        Matrix4 r = Rotate(Quaternion{-rotation.x, -rotation.y, -rotation.z, rotation.w});
        Vector3 t{-position.x, -position.y, -position.z};
        Vector3 rt{r(0, 0) * t.x + r(0, 1) * t.y + r(0, 2) * t.z,
                   r(1, 0) * t.x + r(1, 1) * t.y + r(1, 2) * t.z,
                   r(2, 0) * t.x + r(2, 1) * t.y + r(2, 2) * t.z};
        r(0, 3) = rt.x;
        r(1, 3) = rt.y;
        r(2, 3) = rt.z;
        return r;
    }

    // Left-handed perspective: view +Z goes into the screen. fovYDeg is the vertical field of
    // view in degrees (typically 40..70); aspect = width / height; near, far in engine units
    // (0 < near < far). View depth near maps to clip depth -1, far to +1.
    static Matrix4 Perspective(float fovYDeg, float aspect, float near, float far) {
        float f = 1.f / std::tan(fovYDeg * 3.14159265358979f / 360.f);
        Matrix4 r;
        r(0, 0) = f / aspect;
        r(1, 1) = f;
        r(2, 2) = (far + near) / (far - near);
        r(2, 3) = -2.f * far * near / (far - near);
        r(3, 2) = 1.f;
        r(3, 3) = 0.f;
        return r;
    }

    // Left-handed orthographic box (for screen-space passes and tests); depth near..far -> -1..1.
    static constexpr Matrix4 Ortho(float left, float right, float bottom, float top, float near,
                                   float far) {
        Matrix4 r;
        r(0, 0) = 2.f / (right - left);
        r(1, 1) = 2.f / (top - bottom);
        r(2, 2) = 2.f / (far - near);
        r(0, 3) = -(right + left) / (right - left);
        r(1, 3) = -(top + bottom) / (top - bottom);
        r(2, 3) = -(far + near) / (far - near);
        return r;
    }

    // Affine point transform (the last row is taken as 0 0 0 1).
    constexpr Vector3 TransformPoint(Vector3 p) const {
        return {(*this)(0, 0) * p.x + (*this)(0, 1) * p.y + (*this)(0, 2) * p.z + (*this)(0, 3),
                (*this)(1, 0) * p.x + (*this)(1, 1) * p.y + (*this)(1, 2) * p.z + (*this)(1, 3),
                (*this)(2, 0) * p.x + (*this)(2, 1) * p.y + (*this)(2, 2) * p.z + (*this)(2, 3)};
    }
    // Direction transform: rotation and scale, no translation.
    constexpr Vector3 TransformDirection(Vector3 d) const {
        return {(*this)(0, 0) * d.x + (*this)(0, 1) * d.y + (*this)(0, 2) * d.z,
                (*this)(1, 0) * d.x + (*this)(1, 1) * d.y + (*this)(1, 2) * d.z,
                (*this)(2, 0) * d.x + (*this)(2, 1) * d.y + (*this)(2, 2) * d.z};
    }
    // Full transform with the perspective divide (clip space to normalised device coordinates).
    constexpr Vector3 ProjectPoint(Vector3 p) const {
        Vector3 a = TransformPoint(p);
        float w = (*this)(3, 0) * p.x + (*this)(3, 1) * p.y + (*this)(3, 2) * p.z + (*this)(3, 3);
        if (w == 0.f) return a;
        return a / w;
    }

    constexpr Matrix4 Transposed() const {
        Matrix4 r;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
        return r;
    }

    // General inverse by cofactors; a singular matrix gives the identity (and `ok` false).
    constexpr Matrix4 Inverse(bool* ok = nullptr) const {
        const float* a = m;
        float inv[16] = {};
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
                 a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
                 a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
                 a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
                  a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
                 a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
                 a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
                 a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
                  a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
                 a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
                 a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
                  a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
                  a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
                 a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
                 a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
                  a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
                  a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        if (det == 0.f || det != det) {
            if (ok) *ok = false;
            return {};
        }
        if (ok) *ok = true;
        Matrix4 r;
        for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
        return r;
    }

    // Column 3: the translation of an affine matrix.
    constexpr Vector3 GetPosition() const { return {(*this)(0, 3), (*this)(1, 3), (*this)(2, 3)}; }
};

}  // namespace engine
