// SPDX-License-Identifier: MIT
// Matrix4 against the game's left-handed frame: a camera looks along +Z, perspective maps near and
// far to clip depth -1 and +1, and TRS / inverse / view agree with Quaternion's own rotation.
#include <gtest/gtest.h>

#include "engine/core/Matrix4.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectIdentity(const Matrix4& m, float eps = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.f : 0.f, eps) << r << "," << c;
}

TEST(Matrix4, TrsAppliesScaleThenRotationThenTranslation) {
    Quaternion q = Quaternion::Euler(10, 70, -25);
    Vector3 t{1, -2, 3}, s{2, 0.5f, 3};
    Matrix4 m = Matrix4::TRS(t, q, s);
    Vector3 p{0.3f, -1.2f, 2.f};
    ExpectNear(m.TransformPoint(p), q * Vector3::Scale(s, p) + t);
    ExpectNear(m.TransformDirection(p), q * Vector3::Scale(s, p));
    // Composition of the three single matrices gives the same.
    Matrix4 composed = Matrix4::Translate(t) * Matrix4::Rotate(q) * Matrix4::Scale(s);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f);
}

TEST(Matrix4, InverseUndoesTrsAndFlagsSingular) {
    Matrix4 m = Matrix4::TRS({4, 5, -6}, Quaternion::Euler(33, -12, 80), {1.5f, 2, 0.25f});
    bool ok = false;
    ExpectIdentity(m * m.Inverse(&ok));
    EXPECT_TRUE(ok);
    ExpectIdentity(m.Inverse() * m);
    Matrix4 singular = Matrix4::Scale({1, 0, 1});
    ExpectIdentity(singular.Inverse(&ok));
    EXPECT_FALSE(ok);
}

TEST(Matrix4, ViewPutsWhatTheCameraFacesOnItsPositiveZ) {
    // The game's camera: behind and above the tee, pitched down 18 degrees, looking along +Z.
    Vector3 camPos{0, 10.4f, -11.35f};
    Quaternion camRot = Quaternion::Euler(18, 0, 0);
    Matrix4 view = Matrix4::View(camPos, camRot);
    Vector3 ahead = camPos + camRot * Vector3{0, 0, 5};
    ExpectNear(view.TransformPoint(ahead), {0, 0, 5});
    ExpectNear(view.TransformPoint(camPos + camRot * Vector3::Right()), {1, 0, 0});
    ExpectNear(view.TransformPoint(camPos + camRot * Vector3::Up()), {0, 1, 0});
    // Equal to the inverse of the camera's unscaled pose.
    Matrix4 pose = Matrix4::TRS(camPos, camRot, Vector3::One());
    Matrix4 inv = pose.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view.m[i], inv.m[i], 1e-4f);
}

TEST(Matrix4, PerspectiveMapsNearFarAndKeepsRightAndUp) {
    const float fov = 60, aspect = 540.f / 960.f, n = 0.3f, f = 200.f;
    Matrix4 p = Matrix4::Perspective(fov, aspect, n, f);
    EXPECT_NEAR(p.ProjectPoint({0, 0, n}).z, -1.f, 1e-4f);
    EXPECT_NEAR(p.ProjectPoint({0, 0, f}).z, 1.f, 1e-3f);
    // The top edge of the frustum at depth d is at y = d tan(fov/2): NDC y = 1.
    float d = 10, halfH = d * std::tan(fov * 0.5f * 3.14159265f / 180.f);
    EXPECT_NEAR(p.ProjectPoint({0, halfH, d}).y, 1.f, 1e-4f);
    EXPECT_NEAR(p.ProjectPoint({halfH * aspect, 0, d}).x, 1.f, 1e-4f);
    // Points behind the camera get a negative w, so GL clips them.
    Matrix4 clip = p;
    Vector3 behind{0, 0, -5};
    float w = clip(3, 0) * behind.x + clip(3, 1) * behind.y + clip(3, 2) * behind.z + clip(3, 3);
    EXPECT_LT(w, 0.f);
}

TEST(Matrix4, OrthoMapsBoxToUnitCube) {
    Matrix4 o = Matrix4::Ortho(0, 540, 0, 960, -1, 1);
    ExpectNear(o.ProjectPoint({0, 0, -1}), {-1, -1, -1});
    ExpectNear(o.ProjectPoint({540, 960, 1}), {1, 1, 1});
}

}  // namespace
}  // namespace engine
