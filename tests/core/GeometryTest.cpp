// SPDX-License-Identifier: MIT
// The rotation conventions of the game's left-handed frame, as a table of identities.
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct TurnCase {
    const char* what;
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

TEST(Rotation, LeftHandRuleAndEulerOrder) {
    const TurnCase cases[] = {
        {"+90 about Z turns +X to +Y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"+90 about Y turns +Z to +X", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"+90 about X turns +Y to +Z", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"+90 about X pitches forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"+35 about Y aims right of forward", {0, 35, 0}, {0, 0, 1}, {0.573576f, 0, 0.819152f}},
        // z first, then x, then y, all about the parent's axes:
        // +X -(z 90)-> +Y -(x 90)-> +Z -(y 90)-> +X
        {"z then x then y", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        // +Z -(z 90)-> +Z -(x 90)-> -Y -(y 90)-> -Y
        {"z then x then y, forward", {90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
        {"camera pitch 18 down", {18, 0, 0}, {0, 0, 1}, {0, -0.309017f, 0.951057f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    const Vector3 cases[] = {
        {0, 0, 0},    {18, 0, 0},    {0, 35, 0},     {0, -35, 0}, {0, 0, -4},
        {10, 20, 30}, {-10, 200, 5}, {45, 300, 350}, {89, 10, 0}, {-60, -120, -170},
    };
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.f);
            EXPECT_LT(a, 360.f);
        }
        // The angles read back describe the same rotation.
        Quaternion again = Quaternion::Euler(back);
        for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
            ExpectNear(again * axis, q * axis);
    }
    // A small negative angle reads back near 360, not as a negative number.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -4).EulerAngles().z, 356.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Euler(0, -35, 0).EulerAngles().y, 325.f, 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAxis) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::Forward(), {1, 0, 0});
    ExpectNear(q * Vector3::Up(), {0, 1, 0});
    ExpectNear(q.EulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(Rotation, ComposesAsParentTimesChild) {
    Quaternion parent = Quaternion::Euler(0, 0, 4);  // course tilt
    Quaternion child = Quaternion::Euler(0, 35, 0);  // aim swing
    Vector3 f = (parent * child) * Vector3::Forward();
    ExpectNear(f, parent * (child * Vector3::Forward()));
    ExpectNear((parent * parent.Inverse()) * Vector3{1, 2, 3}, {1, 2, 3});
}

}  // namespace
