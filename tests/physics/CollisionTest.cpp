// SPDX-License-Identifier: MIT
// Contacts and bodies: every shape stands where its size, centre, scale and turn put it; a fast
// ball never passes a thin wall; kinematic bodies stay put and push like moving walls; hidden
// colliders stop nothing; teleports do not sweep; drag and gravity follow their units.
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A ball dropped on a static shape comes to rest on top of it: the top is where the shape's
// size, centre, scale, axis and turn say it is.
TEST(Shapes, BallRestsOnTopOfEveryStaticShape) {
    struct Case {
        const char* what;
        float top;  // expected top of the shape at x = z = 0
        void (*make)(Playground&);
    } cases[] = {
        {"box", 0.5f,
         [](Playground& p) {
             p.Box("s", {}, {2, 1, 2});
         }},
        {"scaled box", 1.f,
         [](Playground& p) {
             p.Box("s", {}, {1, 1, 1})->transform().SetLocalScale({2, 2, 2});
         }},
        {"box with centre", 1.f,
         [](Playground& p) {
             p.Box("s", {}, {2, 1, 2})->GetComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
         }},
        {"box turned 90 about X", 0.5f,
         [](Playground& p) {
             p.Box("s", {}, {4, 4, 1}, nullptr, {90, 0, 0});
         }},
        {"sphere", 1.f,
         [](Playground& p) { p.Object("s", {})->AddComponent<SphereCollider>()->SetRadius(1); }},
        {"capsule along Y", 1.5f,
         [](Playground& p) {
             auto* c = p.Object("s", {})->AddComponent<CapsuleCollider>();
             c->SetHeight(3);
         }},
        {"capsule along X", 0.5f,
         [](Playground& p) {
             auto* c = p.Object("s", {})->AddComponent<CapsuleCollider>();
             c->SetHeight(3);
             c->SetDirection(0);
         }},
        {"cylinder", 1.f,
         [](Playground& p) {
             auto* c = p.Object("s", {})->AddComponent<CylinderCollider>();
             c->SetRadius(1);
             c->SetHeight(2);
         }},
        {"cylinder scaled on Y", 1.f,
         [](Playground& p) {
             GameObject* o = p.Object("s", {});
             o->transform().SetLocalScale({1, 2, 1});
             o->AddComponent<CylinderCollider>()->SetRadius(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playground p;
        p.Floor(-10);  // catches a ball that falls through
        c.make(p);
        GameObject* ball = p.Ball("Ball", {0, 4, 0});
        p.Start();
        p.RunSeconds(3);
        EXPECT_NEAR(Body(ball).position().y, c.top + 0.5f, 0.03f);
    }
}

// Dynamic shapes dropped on the floor settle with their lowest point on it.
TEST(Shapes, DynamicShapesSettleOnTheFloor) {
    struct Case {
        const char* what;
        float objectY;  // where the object's origin ends up
        void (*make)(GameObject*, Playground&);
    } cases[] = {
        {"upright box", 1.f,
         [](GameObject* o, Playground&) {
             o->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
         }},
        {"capsule lying along Z", 0.5f,
         [](GameObject* o, Playground&) { o->AddComponent<CapsuleCollider>()->SetDirection(2); }},
        {"cylinder", 0.5f, [](GameObject* o, Playground&) { o->AddComponent<CylinderCollider>(); }},
        {"sphere off its centre", -0.5f,
         [](GameObject* o, Playground&) {
             o->AddComponent<SphereCollider>()->SetCenter({0, 1, 0});
         }},
        {"sphere on a child object", -0.5f,
         [](GameObject* o, Playground& p) {
             p.Object("part", {0, 1, 0}, o)->AddComponent<SphereCollider>();
         }},
        {"scaled sphere", 1.f,
         [](GameObject* o, Playground&) {
             o->transform().SetLocalScale({2, 2, 2});
             o->AddComponent<SphereCollider>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playground p;
        p.Floor();
        GameObject* o = p.Object("body", {0, c.objectY + 0.5f, 0});  // dropped half a unit
        c.make(o, p);
        o->AddComponent<RigidBody>();
        p.Start();
        p.RunSeconds(3);
        EXPECT_NEAR(o->transform().position().y, c.objectY, 0.03f);
        EXPECT_NEAR(o->transform().position().x, 0.f, 0.03f) << "it does not roll or slide away";
    }
}

// The shot speed is 16 units a second; walls of the course are 0.2 thick.
TEST(ContinuousCollision, FastBallNeverPassesAThinWall) {
    struct Case {
        float radius;
        float step;
    } cases[] = {{0.5f, 0.02f}, {0.1f, 0.02f}, {0.05f, 0.02f}, {0.05f, 1.f / 30.f}, {0.1f, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " step " << c.step);
        Playground p;
        p.SetStep(c.step);
        p.Box("wall", {0, 0, 5}, {10, 10, 0.2f});
        GameObject* ball = p.Ball("Ball", {0, 0, 0}, c.radius);
        Body(ball).SetUseGravity(false);
        p.Start();
        Body(ball).SetVelocity({0, 0, 16});
        float furthest = 0;
        for (int i = 0; i < 90; ++i) {
            p.RunFrames(1);
            furthest = std::max(furthest, Body(ball).position().z);
        }
        // The sweep stops the ball's core (0.9 of its radius) at the wall; the contact then
        // pushes the rest out.
        EXPECT_LT(furthest + c.radius, 4.9f + 0.1f * c.radius + 0.01f)
            << "the ball went into or through the wall";
    }
}

TEST(ContinuousCollision, RollingBallStopsAtAThinCurb) {
    Playground p;
    p.Floor();
    p.Box("curb", {0, 0.5f, 6}, {10, 1, 0.2f});
    GameObject* ball = p.Ball("Ball", {0, 0.5f, 0});
    p.Start();
    Body(ball).SetVelocity({0, 0, 16});
    for (int i = 0; i < 120; ++i) {
        p.RunFrames(1);
        ASSERT_LT(Body(ball).position().z, 5.9f - 0.5f + 0.05f + 0.01f) << "frame " << i;
    }
}

TEST(Bodies, BodiesThatMustNotFallStayWhereTheyAre) {
    struct Case {
        const char* what;
        void (*setup)(Playground&, RigidBody&);
    } cases[] = {
        {"kinematic", [](Playground&, RigidBody& rb) { rb.SetKinematic(true); }},
        {"without gravity", [](Playground&, RigidBody& rb) { rb.SetUseGravity(false); }},
        {"world without gravity",
         [](Playground& p, RigidBody&) {
             p.physics_->SetGravity({0, 0, 0});
         }},
        {"time scale 0", [](Playground& p, RigidBody&) { p.engine_.clock().SetTimeScale(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playground p;
        GameObject* ball = p.Ball("Ball", {1, 2, 3});
        p.Start();
        c.setup(p, Body(ball));
        p.RunSeconds(1);
        Vector3 at = ball->transform().position();
        EXPECT_NEAR(at.x, 1.f, 1e-5f);
        EXPECT_NEAR(at.y, 2.f, 1e-5f);
        EXPECT_NEAR(at.z, 3.f, 1e-5f);
    }
}

TEST(Bodies, KinematicBallLetGoFallsFromWhereItIs) {
    Playground p;
    GameObject* ball = p.Ball("Ball", {0, 2, 0});
    Body(ball).SetKinematic(true);
    p.Start();
    p.RunSeconds(0.5f);
    Body(ball).SetKinematic(false);
    p.RunSeconds(0.5f);
    // Free fall from rest for about half a second.
    EXPECT_NEAR(Body(ball).position().y, 2.f - 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_LT(Body(ball).velocity().y, -4.f);
}

TEST(Bodies, DragSlowsAsItsUnitsSay) {
    Playground p;
    p.physics_->SetGravity({0, 0, 0});
    GameObject* ball = p.Ball("Ball", {0, 0, 0});
    Body(ball).SetDrag(1);         // 1/s
    Body(ball).SetAngularDrag(2);  // 1/s
    p.Start();
    Body(ball).SetVelocity({10, 0, 0});
    Body(ball).SetAngularVelocity({0, 5, 0});
    p.SetStep(0.02f);
    for (int i = 0; i < 50; ++i) p.physics_->PhysicsStep(*p.engine_.scene(), 0.02f);  // 1 s
    EXPECT_NEAR(Body(ball).velocity().x, 10.f * std::exp(-1.f), 0.05f);
    EXPECT_NEAR(Body(ball).angularVelocity().y, 5.f * std::exp(-2.f), 0.02f);
    EXPECT_NEAR(Body(ball).position().x, 10.f * (1 - std::exp(-1.f)), 0.1f);
}

// A kinematic box driven along the floor into a ball at rest pushes it ahead at its own speed,
// whether the box's object or a parent of it is moved.
TEST(Bodies, MovingKinematicBoxPushesARestingBall) {
    for (bool moveParent : {false, true}) {
        SCOPED_TRACE(moveParent ? "parent moved" : "box moved");
        Playground p;
        p.Floor();
        GameObject* carrier = p.Object("carrier", {-2, 0.5f, 0});
        GameObject* box = moveParent ? p.Box("pusher", {}, {1, 1, 2}, carrier)
                                     : p.Box("pusher", {-2, 0.5f, 0}, {1, 1, 2});
        box->AddComponent<RigidBody>()->SetKinematic(true);
        GameObject* ball = p.Ball("Ball", {0, 0.5f, 0});
        p.Start();
        p.RunSeconds(0.5f);
        GameObject* driven = moveParent ? carrier : box;
        float fastest = 0;
        for (int i = 0; i < 120; ++i) {  // 2 s at 2 units a second
            Vector3 at = driven->transform().localPosition();
            driven->transform().SetLocalPosition(at + Vector3{2.f / 60.f, 0, 0});
            p.RunFrames(1);
            fastest = std::max(fastest, Body(ball).velocity().x);
        }
        EXPECT_NEAR(box->transform().position().x, 2.f, 1e-3f);
        EXPECT_GT(Body(ball).position().x, 2.f + 0.5f + 0.4f) << "the ball stays ahead of the box";
        EXPECT_GT(fastest, 1.5f) << "pushed by a moving wall, not shoved out of an overlap";
        EXPECT_NEAR(Body(box).position().y, 0.5f, 1e-4f) << "kinematic: gravity does not pull it";
    }
}

TEST(Bodies, HiddenColliderLetsTheBallFallThroughAndShownAgainHoldsIt) {
    for (bool hideParent : {false, true}) {
        SCOPED_TRACE(hideParent ? "parent hidden" : "floor hidden");
        Playground p;
        GameObject* level = p.Object("level", {});
        GameObject* floor = p.Floor(0, level);
        GameObject* ball = p.Ball("Ball", {0, 0.5f, 0});
        p.Start();
        p.RunSeconds(0.5f);
        ASSERT_NEAR(Body(ball).position().y, 0.5f, 0.02f);
        GameObject* hidden = hideParent ? level : floor;
        hidden->SetActive(false);
        EXPECT_FALSE(floor->GetComponent<BoxCollider>()->inWorld());
        p.RunSeconds(1);
        EXPECT_LT(Body(ball).position().y, -2.f);
        Body(ball).SetVelocity({});
        Body(ball).SetPosition({0, 2, 0});
        hidden->SetActive(true);
        p.RunSeconds(1.5f);
        EXPECT_NEAR(Body(ball).position().y, 0.5f, 0.02f);
    }
}

TEST(Bodies, SetPositionTeleportsWithoutSweepingAndKeepsVelocity) {
    Playground p;
    p.Floor();
    p.Box("wall", {0, 5, 2}, {10, 2, 0.2f});
    GameObject* ball = p.Ball("Ball", {0, 0.5f, 0});
    p.Start();
    p.RunSeconds(0.5f);
    ASSERT_NEAR(Body(ball).position().y, 0.5f, 0.02f);
    // Up into the air: no contact of the floor it left holds it or pushes it.
    Body(ball).SetPosition({0, 5, 0});
    EXPECT_NEAR(ball->transform().position().y, 5.f, 1e-5f) << "the object moves at once";
    p.physics_->PhysicsStep(*p.engine_.scene(), 0.02f);
    EXPECT_NEAR(Body(ball).velocity().y, -9.81f * 0.02f, 1e-3f);
    // Across the wall, moving: it arrives beyond it and keeps its velocity.
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({0, 0, 1});
    Body(ball).SetPosition({0, 5, 4});
    p.RunSeconds(0.5f);
    EXPECT_NEAR(Body(ball).position().z, 4.5f, 0.02f) << "not stopped by the wall it jumped";
    EXPECT_NEAR(Body(ball).velocity().z, 1.f, 1e-4f);
}

// Colliders changed by code while the ball rests on the floor: the change holds from the next step.
TEST(Bodies, CollidersChangedAtRunTimeTakeEffectAtTheNextStep) {
    struct Case {
        const char* what;
        void (*change)(GameObject* floor, GameObject* ball);
        float ballY;  // where the ball ends; below -1 means it fell through
        const char* entered;
    } cases[] = {
        {"ball's radius grows",
         [](GameObject*, GameObject* b) { b->GetComponent<SphereCollider>()->SetRadius(1); }, 1.f,
         nullptr},
        {"floor's centre raised",
         [](GameObject* f, GameObject*) {
             f->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
         },
         1.5f, nullptr},
        {"floor made thicker",
         [](GameObject* f, GameObject*) {
             f->GetComponent<BoxCollider>()->SetSize({40, 3, 80});
         },
         1.5f, nullptr},
        {"floor made a trigger",
         [](GameObject* f, GameObject*) { f->GetComponent<BoxCollider>()->SetTrigger(true); }, -2.f,
         "b:floor"},
        {"ball made a trigger",
         [](GameObject*, GameObject* b) { b->GetComponent<SphereCollider>()->SetTrigger(true); },
         -2.f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playground p;
        GameObject* floor = p.Floor();
        GameObject* ball = p.Ball("Ball", {0, 0.5f, 0});
        p.Recorder(ball, "b");
        p.Start();
        p.RunSeconds(0.5f);
        c.change(floor, ball);
        p.RunSeconds(1.5f);
        if (c.ballY < -1)
            EXPECT_LT(Body(ball).position().y, -1.f);
        else
            EXPECT_NEAR(Body(ball).position().y, c.ballY, 0.03f);
        EXPECT_EQ(p.log_.lines,
                  c.entered ? std::vector<std::string>{c.entered} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace physics_test
