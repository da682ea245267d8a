// SPDX-License-Identifier: MIT
// Trigger volumes: one report per entry, to every component of the entering body's object, after
// the step and in a stable order; fast balls do not skip short volumes; leaving and coming back
// is a new entry; callbacks may respawn the ball or hide volumes.
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

class Triggers : public PhysicsTest {};

TEST_F(Triggers, BallDroppedIntoAVolumeReportsItOnceToEveryComponent) {
    Floor();
    // A cup-like volume the ball comes to rest in.
    Trigger("holeTrigger2", {0, 0.5f, 0}, {2, 1, 2});
    Trigger("elsewhere", {5, 0.5f, 0}, {1, 1, 1});
    GameObject* ball = Ball("Ball", {0, 3, 0});
    Recorder(ball, "a");
    Recorder(ball, "b");
    Start();
    RunSeconds(3);
    EXPECT_EQ(log_.lines, (Lines{"a:holeTrigger2", "b:holeTrigger2"}));
    EXPECT_NEAR(Body(ball).position().y, 0.5f, 0.02f) << "the volume stops nothing; the floor does";
}

TEST_F(Triggers, KinematicBodyMovedIntoAVolumeReportsIt) {
    Trigger("zone", {0, 0, 5}, {2, 2, 1});
    GameObject* ball = Ball("Ball", {0, 0, 0});
    Body(ball).SetKinematic(true);
    Recorder(ball, "k");
    Start();
    for (int i = 0; i < 60; ++i) {
        ball->transform().SetPosition({0, 0, i * 0.2f});
        RunFrames(1);
    }
    EXPECT_EQ(log_.lines, (Lines{"k:zone"}));
}

// A ball at the shot speed crossing a volume across its path, at several step lengths: the
// volume is reported even when a step carries the ball past it whole.
TEST(TriggerSweep, FastBallCrossingAShortVolumeReportsIt) {
    struct Case {
        float radius;
        float step;    // seconds
        float length;  // of the volume along the path
    } cases[] = {
        {0.5f, 0.02f, 1.f},  // the game: ball 0.5, step 0.02, 0.32 units a step
        {0.05f, 0.02f, 1.f}, {0.05f, 0.02f, 0.1f},  // volume thinner than a step
        {0.05f, 0.1f, 1.f},  // a step of 1.6 units jumps over the whole volume
        {0.5f, 0.1f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "radius " << c.radius << " step " << c.step << " length " << c.length);
        Playground world;  // a fresh engine per case
        world.SetStep(c.step);
        world.Trigger("line", {0, 0, 7.3f}, {4, 4, c.length});
        GameObject* ball = world.Ball("Ball", {0, 0, 0}, c.radius);
        Body(ball).SetUseGravity(false);
        world.Recorder(ball, "b");
        world.Start();
        Body(ball).SetVelocity({0, 0, 16});
        world.RunSeconds(1.5f);
        EXPECT_GT(Body(ball).position().z, 20.f);
        EXPECT_EQ(world.log_.lines, (Lines{"b:line"}));
    }
}

TEST_F(Triggers, LeavingAndComingBackIsANewEntry) {
    Trigger("line", {0, 0, 3}, {4, 4, 1});
    GameObject* ball = Ball("Ball", {0, 0, 0});
    Body(ball).SetUseGravity(false);
    Recorder(ball, "b");
    Start();
    Body(ball).SetVelocity({0, 0, 4});
    RunSeconds(2);
    EXPECT_EQ(log_.lines, (Lines{"b:line"})) << "staying inside for steps reports once";
    // Put back before the line, still rolling: it crosses again.
    Body(ball).SetPosition({0, 0, 0});
    RunSeconds(2);
    EXPECT_EQ(log_.lines, (Lines{"b:line", "b:line"}));
    // Parked inside, then the volume is hidden and shown again: that is an entry too.
    Body(ball).SetVelocity({});
    Body(ball).SetPosition({0, 0, 3});
    RunSeconds(0.5f);
    ASSERT_EQ(log_.lines.size(), 3u);
    GameObject* line = scene_->Find("line");
    line->SetActive(false);
    RunSeconds(0.5f);
    line->SetActive(true);
    RunSeconds(0.5f);
    EXPECT_EQ(log_.lines.size(), 4u);
}

TEST_F(Triggers, VolumesEnteredInOneStepAreReportedInTheOrderTheyWereEnabled) {
    SetStep(0.1f);
    // "far" is enabled first although the ball reaches "near" first.
    Trigger("far", {0, 0, 1.2f}, {4, 4, 0.2f});
    Trigger("near", {0, 0, 0.8f}, {4, 4, 0.2f});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.05f);
    Body(ball).SetUseGravity(false);
    Recorder(ball, "b");
    Start();
    Body(ball).SetVelocity({0, 0, 16});
    RunFrames(12);
    EXPECT_EQ(log_.lines, (Lines{"b:far", "b:near"}));
}

// What the game does on a hole: put the ball back on the tee, kinematic, from the callback.
class Respawner : public ComponentBase<Respawner> {
public:
    GameObject* hide = nullptr;  // also hidden by the callback, if set
    int calls = 0;
    void OnTriggerEnter(GameObject&) override {
        ++calls;
        auto* rb = gameObject().GetComponent<RigidBody>();
        rb->SetVelocity({});
        rb->SetPosition({0, 0.5f, 0});
        rb->SetKinematic(true);
        if (hide) hide->SetActive(false);
    }
};

TEST_F(Triggers, CallbackMayRespawnTheBallAndHideWhatItWouldEnterNext) {
    SetStep(0.1f);
    Trigger("hole", {0, 0.5f, 0.8f}, {4, 4, 0.2f});
    GameObject* after = Trigger("after", {0, 0.5f, 1.2f}, {4, 4, 0.2f});
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.05f);
    Body(ball).SetUseGravity(false);
    auto* respawn = ball->AddComponent<Respawner>();
    respawn->hide = after;
    Recorder(ball, "b");
    Start();
    Body(ball).SetVelocity({0, 0, 16});
    RunFrames(30);
    EXPECT_EQ(respawn->calls, 1);
    EXPECT_EQ(log_.lines, (Lines{"b:hole"}))
        << "every component gets the entry; the volume hidden by the callback is dropped";
    EXPECT_TRUE(Body(ball).isKinematic());
    Vector3 p = Body(ball).position();
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ball->transform().position().z, 0.f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
