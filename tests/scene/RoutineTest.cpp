// SPDX-License-Identifier: MIT
// Step-wise routines: first step at once, waits for frames, conditions and game time, and stop
// when their owner is destroyed.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"

using namespace engine;

namespace {

// Checks when a coroutine started on a component takes its next step. Runner's routine notes the
// frame number at four steps, parted by waits for the next frame, for a condition and for half a
// second of game time. The fixture runs one frame first, so a routine started at the top of a test
// takes its first step in frame 1. The body uses the component's own members, so it must not be
// resumed once its owner is gone.
class Runner : public ComponentBase<Runner> {
public:
    std::vector<std::string> steps;
    bool ready = false;
    Routine Steps() {
        steps.push_back("first@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        steps.push_back("second@" + std::to_string(Time::frameCount()));
        co_await WaitUntil{[this] { return ready; }};
        steps.push_back("ready@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds{0.5f};
        steps.push_back("timed@" + std::to_string(Time::frameCount()));
    }
};

class Routines : public testing::Test {
protected:
    Routines() : engine_(Engine::Config{}) {
        auto scene = std::make_unique<Scene>("t");
        r_ = scene->CreateObject("O")->AddComponent<Runner>();
        engine_.SetScene(std::move(scene));
        engine_.Frame();  // frame 1
    }
    Engine engine_;
    Runner* r_;
};

TEST_F(Routines, StepsResumeWhenTheirWaitIsOver) {
    r_->StartRoutine(r_->Steps());
    ASSERT_EQ(r_->steps.size(), 1u) << "first step runs at once";
    EXPECT_EQ(r_->steps[0], "first@1");
    engine_.Frame();
    EXPECT_EQ(r_->steps.back(), "second@2");
    for (int i = 0; i < 5; ++i) engine_.Frame();
    EXPECT_EQ(r_->steps.size(), 2u) << "waiting for the condition";
    r_->ready = true;
    engine_.Frame();
    // Five waiting frames took the count from 2 to 7, so the flag is seen in frame 8.
    EXPECT_EQ(r_->steps.back(), "ready@8");
    // Game time freezes while paused: the timed wait does not run out.
    Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i) engine_.Frame();
    EXPECT_EQ(r_->steps.size(), 3u);
    Time::setTimeScale(1);
    // 28 frames are 0.467 s, short of the 0.5 s wait; the 3 more below make 0.517 s.
    for (int i = 0; i < 28; ++i) engine_.Frame();
    EXPECT_EQ(r_->steps.size(), 3u) << "half a second of game time has not passed yet";
    for (int i = 0; i < 3; ++i) engine_.Frame();
    ASSERT_EQ(r_->steps.size(), 4u);
    // Finding the prefix at position 0 means the text starts with it; the exact frame is left
    // open.
    EXPECT_EQ(r_->steps.back().rfind("timed@", 0), 0u);
    EXPECT_EQ(engine_.scene()->routines().Count(), 0u) << "an ended routine is released";
}

TEST_F(Routines, StopWithTheOwnerAndByHandle) {
    RoutineId id = r_->StartRoutine(r_->Steps());
    EXPECT_NE(id, 0u);
    r_->StopRoutine(id);
    engine_.Frame();
    EXPECT_EQ(r_->steps.size(), 1u);

    r_->StartRoutine(r_->Steps());
    engine_.scene()->Destroy(&r_->gameObject());
    engine_.Frame();  // destroyed at the end of this frame, after its routine step
    // r_ dangles by now, so the check goes through the scene's routine count.
    EXPECT_EQ(engine_.scene()->routines().Count(), 0u);
}

}  // namespace
