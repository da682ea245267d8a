// SPDX-License-Identifier: MIT
// The playground scene file with the real engine systems: Bullet physics with its trigger
// contacts, and the drawing read back from an offscreen window.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Modules.h"
#include "engine/app/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "ui/ExtensionMethods.h"

using namespace engine;

namespace {

// Records the trigger volumes its object's body enters.
class ContactLog : public ComponentBase<ContactLog> {
public:
    // One entry for each call, in order, so entering a volume twice shows as two names.
    std::vector<std::string> entered;
    void OnTriggerEnter(GameObject& other) override { entered.push_back(other.name()); }
};

class Playground : public testing::Test {
protected:
    // The component types are registered before the scene that uses them is loaded, and the
    // physics system is in place by then too. A failed ASSERT here keeps gtest from running the
    // test body, so the tests may use ball_ unchecked. Each test starts one frame into the scene.
    void SetUp() override {
        app::RegisterComponents(ComponentRegistry::Global());
        Engine::Config c;
        c.assetsDir = PLOVARN_TEST_ASSETS;
        engine_ = std::make_unique<Engine>(c);
        engine_->SetScreenSize(270, 480);
        engine_->AddSystem(app::MakePhysicsSystem());
        ASSERT_TRUE(engine_->LoadScene("playground"));
        ball_ = engine_->scene()->Find("CourseRoot/Ball");
        ASSERT_NE(ball_, nullptr);
        body_ = ball_->GetComponent<RigidBody>();
        log_ = ball_->AddComponent<ContactLog>();
        // A second component of the same type on the same object; the first test compares what the
        // two heard.
        second_ = ball_->AddComponent<ContactLog>();
        engine_->Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame();
    }
    // Owns the engine whose scene the raw pointers below point into.
    std::unique_ptr<Engine> engine_;
    GameObject* ball_ = nullptr;
    RigidBody* body_ = nullptr;
    ContactLog* log_ = nullptr;
    ContactLog* second_ = nullptr;
};

TEST_F(Playground, BallDroppedIntoTheCupEntersItsTriggerOnce) {
    Frames(180);  // the scene drops it from above the cup
    ASSERT_EQ(log_->entered, std::vector<std::string>{"cupTrigger"});
    EXPECT_EQ(second_->entered, log_->entered) << "every component on the ball hears it";
    // Resting on the green, the ball's centre is at 0.5, so a height below 0 means it has sunk in.
    EXPECT_LT(ball_->transform().position().y, 0.f) << "it rests in the cup";
}

TEST_F(Playground, FastBallRollingOverTheCupIsReported) {
    // In 60 frames, one second, 16 units a second would carry the ball from z 0.5 to about 16.5 if
    // nothing stopped it. It moves about 0.27 units a frame, so the trigger has only a few frames
    // to notice it.
    body_->SetPosition({0, 0.5f, 0.5f});
    body_->SetKinematic(false);
    body_->SetVelocity({0, 0, 16});
    Frames(60);
    ASSERT_FALSE(log_->entered.empty());
    EXPECT_EQ(log_->entered.front(), "cupTrigger");
    EXPECT_LT(ball_->transform().position().z, 13.5f) << "the wall stopped it";
}

TEST_F(Playground, KinematicBallStaysAndHiddenGreenLetsItFall) {
    body_->SetKinematic(true);
    Vector3 start = ball_->transform().position();
    Frames(60);
    // Compared exactly: gravity does not act on a kinematic body, so it may not drift at all.
    EXPECT_EQ(ball_->transform().position(), start);
    body_->SetPosition({0, 0.6f, 2});
    body_->SetKinematic(false);
    Frames(30);
    EXPECT_NEAR(ball_->transform().position().y, 0.5f, 0.05f) << "resting on the green";
    engine_->scene()->Find("CourseRoot/Green")->SetActive(false);
    Frames(120);
    // Searches the whole list, as the ball may have entered another volume before this one.
    EXPECT_NE(std::find(log_->entered.begin(), log_->entered.end(), "Below"), log_->entered.end());
}

TEST_F(Playground, TurnedCourseRootTurnsItsColliders) {
    GameObject* root = engine_->scene()->Find("CourseRoot");
    ExtensionMethods::SetEulerAnglesZ(root->transform(), 4);  // left side down
    body_->SetPosition({0, 0.6f, 2});
    body_->SetKinematic(false);
    Frames(120);  // two seconds: a rolling ball gains g sin 4 / 1.4, about 0.5 units/s^2
    Vector3 p = ball_->transform().position();
    // From rest, 0.5 units/s^2 gives about 1 unit in two seconds; the limit of 0.6 leaves room for
    // the short drop at the start. On colliders that had not turned, the ball would stay near x 0.
    EXPECT_LT(p.x, -0.6f) << "rolled towards the low side";
    EXPECT_GT(p.y, -0.5f) << "still on the turned green";
}

TEST(PlaygroundDrawing, SkyAboveGreenBelow) {
    // Declared first and so destroyed last: the engine, with the renderer it takes over, goes
    // before the platform.
    Platform platform;
    PlatformOptions o;
    o.headless = true;
    o.width = 180;
    o.height = 320;
    o.msaaSamples = 0;
    ASSERT_TRUE(platform.Init(o));
    app::RegisterComponents(ComponentRegistry::Global());
    Engine::Config c;
    c.assetsDir = PLOVARN_TEST_ASSETS;
    Engine engine(c);
    engine.SetScreenSize(platform.ScreenWidth(), platform.ScreenHeight());
    auto renderer = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer->Init(4));
    engine.AddSystem(std::move(renderer));
    ASSERT_TRUE(engine.LoadScene("playground"));
    engine.Frame();
    WindowPixels px;
    ASSERT_TRUE(ReadWindowPixels(180, 320, px));
    // Four bytes a pixel, rows counted from the top: (90, 5) starts at byte (5 x 180 + 90) x 4 =
    // 3960. The pointers hold only while px is unchanged.
    auto at = [&px](int x, int y) { return &px.rgba[(static_cast<size_t>(y) * px.width + x) * 4]; };
    const uint8_t* sky = at(90, 5);
    EXPECT_GT(sky[2], 180);
    EXPECT_GT(sky[2], sky[1]);
    EXPECT_GT(sky[1], sky[0]);
    // The channels are compared with each other, so shading may vary as long as green clearly
    // leads.
    const uint8_t* green = at(90, 250);
    EXPECT_GT(green[1], 100);
    EXPECT_GT(green[1], green[0] + 30);
    EXPECT_GT(green[1], green[2] + 30);
}

}  // namespace
