// SPDX-License-Identifier: MIT
// Frames and parents: the course root turned by the tilt turns its colliders the same way in
// Bullet as on screen; colliders follow their objects and parents; a dynamic ball keeps its world
// pose under a moving parent while a kinematic one moves with it; a ball stopped on a slight
// slope rolls back; the same scene always steps to the same poses.
#include <cmath>
#include <cstring>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// The game's layout: the green and the ball under "LevelParent", which is turned about Z.
struct Course {
    GameObject* root;
    GameObject* green;
    GameObject* ball;
};
Course BuildCourse(Playground& p) {
    Course c;
    c.root = p.Object("LevelParent", {});
    c.green = p.Box("green", {0, -0.5f, 12}, {7, 1, 50}, c.root);
    c.ball = p.Ball("Ball", {0, 0.5f, 0}, 0.5f, c.root);
    return c;
}

// A positive angle about Z lifts +X (our left-handed frame), so the ball rolls towards -X.
TEST(Frames, CourseTurnedByTheTiltTurnsItsCollidersAndTheBallDriftsDownhill) {
    for (float tilt : {4.f, -4.f}) {
        SCOPED_TRACE(testing::Message() << "tilt " << tilt);
        Playground p;
        Course c = BuildCourse(p);
        p.Start();
        p.RunSeconds(0.3f);
        // Turned a little every frame, as the game's tilt display does.
        for (int i = 1; i <= 12; ++i) {
            c.root->transform().SetEulerAngles({0, 0, tilt * i / 12.f});
            p.RunFrames(1);
        }
        p.RunSeconds(1.5f);
        Vector3 at = Body(c.ball).position();
        EXPECT_GT(-std::copysign(1.f, tilt) * at.x, 0.3f) << "x " << at.x;
        // Still resting on the turned green: half a ball above its surface.
        Vector3 up = c.root->transform().rotation() * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(at, up), 0.5f, 0.02f);
        // The rolling body's world pose is what its object shows.
        Vector3 shown = c.ball->transform().position();
        EXPECT_NEAR(shown.x, at.x, 1e-4f);
        EXPECT_NEAR(shown.y, at.y, 1e-4f);
    }
}

// Turns and moves its object a little in every Update, after the frame's physics steps, as the
// game's tilt display turns the course root.
class Turner : public ComponentBase<Turner> {
public:
    bool on = true;
    void Update() override {
        if (!on) return;
        Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + Vector3{0.1f, 0, 0});
        t.SetLocalRotation(Quaternion::Euler(0, 1, 0.3f) * t.localRotation());
    }
};

TEST(Frames, DynamicBallKeepsItsWorldPoseWhenItsParentMovesAndAKinematicOneFollows) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        Playground p;
        GameObject* root = p.Object("LevelParent", {});
        GameObject* ball = p.Ball("Ball", {1, 2, 3}, 0.5f, root);
        Body(ball).SetUseGravity(false);
        Body(ball).SetKinematic(kinematic);
        auto* turner = root->AddComponent<Turner>();
        p.Start();
        for (int i = 0; i < 20; ++i) {
            p.RunFrames(1);
            Vector3 shown = ball->transform().position();
            Vector3 carried = root->transform().TransformPoint({1, 2, 3});
            Vector3 expect = kinematic ? carried : Vector3{1, 2, 3};
            ASSERT_NEAR(shown.x, expect.x, 1e-4f) << "frame " << i;
            ASSERT_NEAR(shown.y, expect.y, 1e-4f) << "frame " << i;
            ASSERT_NEAR(shown.z, expect.z, 1e-4f) << "frame " << i;
        }
        turner->on = false;
        p.RunFrames(2);
        Vector3 body = Body(ball).position();
        Vector3 shown = ball->transform().position();
        EXPECT_NEAR(body.x, shown.x, 1e-4f);
        EXPECT_NEAR(body.z, shown.z, 1e-4f);
        EXPECT_NEAR(Body(ball).velocity().Length(), 0.f, 1e-3f);
    }
}

// The obstacle slides, the miss line moves per level: a static collider is where its object is
// at the next step, whether the object itself or a parent moved or turned.
TEST(Frames, StaticColliderIsWhereItsObjectIsAtTheNextStep) {
    struct Case {
        const char* what;
        void (*move)(GameObject* box, GameObject* parent);
    } cases[] = {
        {"object moved",
         [](GameObject* box, GameObject*) {
             box->transform().SetLocalPosition({0, 0.5f, 1.5f});
         }},
        {"parent moved",
         [](GameObject*, GameObject* parent) {
             parent->transform().SetLocalPosition({0, 0, 7.5f});
         }},
        {"parent turned",
         [](GameObject*, GameObject* parent) {
             parent->transform().SetEulerAngles({0, 180, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playground p;
        p.Floor(-10);
        GameObject* parent = p.Object("level-3hole", {0, 0, 4.5f});
        GameObject* box = p.Box("mushroom", {0, 0.5f, -1.5f}, {2, 1, 2}, parent);  // world z 3
        p.Start();
        p.RunFrames(2);
        c.move(box, parent);
        // The box is now at world (0, 0.5, 6) in every case; balls dropped at both places.
        GameObject* onTop = p.scene_->CreateObject("onTop");
        onTop->transform().SetPosition({0, 3, 6});
        onTop->AddComponent<SphereCollider>();
        onTop->AddComponent<RigidBody>();
        GameObject* oldPlace = p.scene_->CreateObject("oldPlace");
        oldPlace->transform().SetPosition({0, 3, 3});
        oldPlace->AddComponent<SphereCollider>();
        oldPlace->AddComponent<RigidBody>();
        p.RunSeconds(2);
        EXPECT_NEAR(Body(onTop).position().y, 1.5f, 0.03f);
        EXPECT_LT(Body(oldPlace).position().y, 0.f) << "nothing is left where the box was";
    }
}

// A ball putted gently up a 1 degree slope stops and rolls back down: it must not be put to
// sleep while it is slow.
TEST(Frames, BallStoppedOnAOneDegreeSlopeRollsBack) {
    Playground p;
    p.Box("ramp", {0, -0.5f, 0}, {40, 1, 10}, nullptr, {0, 0, 1});  // +X side higher
    GameObject* ball = p.Ball("Ball", {0, 0.55f, 0});
    p.Start();
    p.RunSeconds(0.5f);
    const float slope = 1.f * 3.14159265f / 180.f;
    Body(ball).SetVelocity(Vector3{std::cos(slope), std::sin(slope), 0} * 0.6f);
    Body(ball).SetAngularVelocity({0, 0, -0.6f / 0.5f});  // rolling, not sliding
    float start = Body(ball).position().x;
    float highest = start;
    int stillSteps = 0, longestStill = 0;
    for (int i = 0; i < 60 * 14; ++i) {
        p.RunFrames(1);
        float x = Body(ball).position().x;
        highest = std::max(highest, x);
        stillSteps = Body(ball).velocity().Length() < 1e-4f ? stillSteps + 1 : 0;
        longestStill = std::max(longestStill, stillSteps);
    }
    // Uphill deceleration of a rolling ball: 5/7 g sin(1 degree), about 0.12 units/s^2.
    EXPECT_GT(highest - start, 0.9f);
    EXPECT_LT(highest - start, 2.2f);
    EXPECT_LT(Body(ball).position().x, start - 1.f) << "it came back down past where it began";
    EXPECT_LT(Body(ball).velocity().x, -0.5f);
    EXPECT_LE(longestStill, 3) << "it stood still at the top for " << longestStill << " frames";
}

// Everything the step touches: balls rolling into walls and each other, a kinematic pusher,
// the course root turning, a trigger, a ball bouncing.
void BuildBusyScene(Playground& p, TriggerLog& log) {
    GameObject* root = p.Object("LevelParent", {});
    p.Box("green", {0, -0.5f, 10}, {10, 1, 30}, root);
    p.Box("wallL", {-5, 0.5f, 10}, {0.2f, 1, 30}, root);
    p.Box("wallR", {5, 0.5f, 10}, {0.2f, 1, 30}, root);
    p.Trigger("holeTrigger1", {1, 0.5f, 8}, {1, 1, 1}, root);
    for (int i = 0; i < 6; ++i) {
        GameObject* b =
            p.Ball("Ball" + std::to_string(i), {-3.f + i, 0.5f + 0.1f * i, 0.f}, 0.5f, root);
        auto* r = b->AddComponent<TriggerRecorder>();
        r->log = &log;
        r->tag = b->name();
        b->GetComponent<SphereCollider>()->SetBounciness(0.3f * (i % 2));
    }
    GameObject* pusher = p.Box("pusher", {0, 0.5f, -2}, {3, 1, 0.5f}, root);
    pusher->AddComponent<RigidBody>()->SetKinematic(true);
}

uint64_t PoseHash(const Scene& scene) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    };
    struct Walk {
        decltype(mix)& m;
        void Visit(const GameObject& o) {
            Vector3 p = o.transform().position();
            Quaternion q = o.transform().rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) m(f);
            for (size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i));
        }
    } walk{mix};
    for (size_t i = 0; i < scene.RootCount(); ++i) walk.Visit(*scene.Root(i));
    return h;
}

uint64_t RunBusyScene(Playground& p, TriggerLog& log) {
    BuildBusyScene(p, log);
    p.Start();
    Scene& scene = *p.engine_.scene();
    for (int i = 0; i < 5; ++i)
        Body(scene.Find("LevelParent/Ball" + std::to_string(i)))
            .SetVelocity({0.7f * (i - 2), 0, 6.f + i});
    GameObject* root = scene.Find("LevelParent");
    GameObject* pusher = scene.Find("LevelParent/pusher");
    for (int f = 0; f < 300; ++f) {
        root->transform().SetEulerAngles({0, 0, 3.f * std::sin(f * 0.05f)});
        pusher->transform().SetLocalPosition({0, 0.5f, -2.f + f * 0.03f});
        p.RunFrames(1);
    }
    return PoseHash(scene);
}

TEST(Frames, TheSameSceneAlwaysStepsToTheSamePoses) {
    TriggerLog log1, log2, log3;
    Playground first;
    uint64_t a = RunBusyScene(first, log1);
    // The same scene loaded again into the running engine...
    first.NewScene();
    uint64_t b = RunBusyScene(first, log2);
    // ...and into a new one.
    Playground other;
    uint64_t c = RunBusyScene(other, log3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(log1.lines, log2.lines);
    EXPECT_EQ(log1.lines, log3.lines);
    EXPECT_FALSE(log1.lines.empty()) << "the scene should put a ball through the trigger";
    // It did move: the hash of the scene as built is different.
    Playground unstepped;
    TriggerLog none;
    BuildBusyScene(unstepped, none);
    EXPECT_NE(a, PoseHash(*unstepped.scene_));
}

// Each engine's components join that engine's world, whichever engine was made last.
TEST(Frames, TwoEnginesInOneProcessKeepTheirOwnWorlds) {
    Playground a, b;
    a.Floor(0);
    b.Floor(-10);
    GameObject* ballA = a.Ball("ball", {0, 3, 0});
    GameObject* ballB = b.Ball("ball", {0, 3, 0});
    a.Start();
    b.Start();
    a.RunSeconds(2);
    EXPECT_NEAR(ballA->transform().position().y, 0.5f, 0.05f) << "on its own floor";
    EXPECT_FLOAT_EQ(ballB->transform().position().y, 3.f) << "its engine has not run";
    b.RunSeconds(3);
    EXPECT_NEAR(ballB->transform().position().y, -9.5f, 0.05f);
    EXPECT_NEAR(ballA->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
