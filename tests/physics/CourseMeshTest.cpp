// SPDX-License-Identifier: MIT
// The game's own green (game/CourseMesh, with its cups) as a mesh collider: a ball
// putted gently at a cup drops in and is reported by the volume inside it, one putted off line
// lips out, and one at full shot speed runs over it.
#include "game/CourseMesh.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

struct Putt {
    const char* what;
    float x;      // offset from the cup's line
    float speed;  // units per second
    bool holed;
};

TEST(CourseMesh, PuttsAtACupOfTheGreen) {
    Putt putts[] = {
        {"gentle, on line", 0.f, 3.f, true},
        {"gentle, a little off", 0.12f, 3.f, true},
        {"half a ball off", 0.3f, 3.f, false},
        {"full shot speed", 0.f, 16.f, false},
    };
    CourseParams params;
    params.holes = {{0.f, 10.f}};  // the cup at world z 22 with the green at z 12
    auto triangles = std::make_shared<TriangleMesh>(TrianglesOf(BuildCourseMesh(params)));
    for (const Putt& putt : putts) {
        SCOPED_TRACE(putt.what);
        Playground p;
        p.Object("green", {0, 0, 12})->AddComponent<MeshCollider>()->SetMesh(triangles);
        p.Trigger("holeTrigger1", {0, -params.holeDepth + 0.3f, 22}, {0.6f, 0.4f, 0.6f});
        GameObject* ball = p.Ball("Ball", {putt.x, 0.5f, 0});
        p.Recorder(ball, "b");
        p.Start();
        Body(ball).SetVelocity({0, 0, putt.speed});
        Body(ball).SetAngularVelocity({putt.speed / 0.5f, 0, 0});
        float worstBefore = 0;
        for (int f = 0; f < 60 * 10 && Body(ball).position().y > -5; ++f) {
            p.RunFrames(1);
            if (Body(ball).position().z < 20)
                worstBefore = std::max(worstBefore, std::fabs(Body(ball).position().y - 0.5f));
        }
        EXPECT_LT(worstBefore, 0.01f) << "the green is level on the way";
        EXPECT_EQ(p.log_.lines.size(), putt.holed ? 1u : 0u);
        if (putt.holed) {
            EXPECT_NEAR(Body(ball).position().y, 0.5f - params.holeDepth, 0.03f)
                << "at the cup's bottom";
        }
    }
}

}  // namespace
}  // namespace physics_test
