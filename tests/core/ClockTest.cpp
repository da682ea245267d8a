// The clock's fixed-step accumulator and time scale.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using engine::Clock;

namespace {

int StepsIn(Clock& c) {
    int n = 0;
    while (c.NextFixedStep()) ++n;
    c.EndFixedStep();
    return n;
}

TEST(Clock, FixedStepsFollowScaledTime) {
    Clock c(Clock::Source::Fixed, 1.0 / 60.0);
    int steps = 0;
    for (int f = 0; f < 60; ++f) {
        c.BeginFrame();
        steps += StepsIn(c);
    }
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
    EXPECT_NEAR(c.GameTime(), 1.0, 1e-9);

    c.SetTimeScale(0);
    for (int f = 0; f < 30; ++f) {
        c.BeginFrame();
        EXPECT_EQ(StepsIn(c), 0);
    }
    EXPECT_NEAR(c.GameTime(), 1.0, 1e-9);
    EXPECT_EQ(c.DeltaTime(), 0.f);
    EXPECT_NEAR(c.UnscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(c.UnscaledTime(), 1.5, 1e-9);
}

TEST(Clock, StepsPerFrameAreBounded) {
    Clock c(Clock::Source::Fixed, 1.0 / 60.0);
    c.SetMaxStepsPerFrame(4);
    c.BeginFrame(1.0);  // a one-second stall
    EXPECT_EQ(StepsIn(c), 4);
    c.BeginFrame(1.0 / 60.0);
    EXPECT_LE(StepsIn(c), 1);  // the backlog was dropped
}

TEST(Clock, FrameTimeReadsFixedStepInsideAStep) {
    Clock c(Clock::Source::Fixed, 1.0 / 30.0);
    c.BeginFrame();
    ASSERT_TRUE(c.NextFixedStep());
    EXPECT_FLOAT_EQ(c.DeltaTime(), 0.02f);
    c.EndFixedStep();
    EXPECT_NEAR(c.DeltaTime(), 1.0 / 30.0, 1e-6);
}

}  // namespace
