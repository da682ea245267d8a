// SPDX-License-Identifier: MIT
// The scalar helpers against the numbers the game's motion is tuned to.
#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace Mathf = engine::Mathf;

namespace {

TEST(SmoothDamp, LoaderBarReachesTheTunedValue) {
    // A bar smoothed from 0 towards 0.9 with 0.6 s, at 60 frames a second, reads 0.8991 about
    // 2.8 s after it starts.
    float v = 0, vel = 0;
    // 168 frames at 60 a second are 2.8 s. The speed is kept in vel between calls, so it has to be
    // the same variable for the whole motion.
    for (int i = 0; i < 168; ++i) v = Mathf::SmoothDamp(v, 0.9f, vel, 0.6f, 1.f / 60.f);
    EXPECT_NEAR(v, 0.8991f, 0.0002f);
}

TEST(SmoothDamp, ClosedFormFirstStepAndNoOvershoot) {
    float vel = 0;
    // omega = 2 / 0.2 = 10, x = 10 / 60, e = 1 / (1 + x + 0.48x^2 + 0.235x^3)
    float x = 10.f / 60.f;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // With x = 0.1667, e comes to about 0.8467. The change is 0 - 4 = -4 and temp is -40 / 60 =
    // -0.667, so the first step lands at 4 - 4.667 * 0.8467, about 0.049. The 0 in temp is the
    // starting speed, which is why vel must be 0 here.
    float change = -4.f, temp = (0 + 10 * change) / 60.f;
    float expected = 4.f + (change + temp) * e;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 4, vel, 0.2f, 1.f / 60.f), expected, 1e-5f);
    // Approaching from below never passes the target, even with long frames.
    vel = 0;
    float v = 0;
    for (int i = 0; i < 50; ++i) {
        // The frame of 0.1 s is twice the smoothing time, a step at which a plain spring would
        // shoot past.
        v = Mathf::SmoothDamp(v, 1, vel, 0.05f, 0.1f);
        ASSERT_LE(v, 1.f);
    }
    EXPECT_NEAR(v, 1.f, 1e-4f);
    // Speed limit bounds the change per second.
    vel = 0;
    // The extra argument before the frame time is the speed limit, 2 a second. That is 0.033 in
    // one frame, and the check leaves half as much again.
    float limited = Mathf::SmoothDamp(0, 100, vel, 1.f, 2.f, 1.f / 60.f);
    EXPECT_LT(limited, 2.f / 60.f * 1.5f);
}

TEST(SmoothDamp, AngleTakesTheShorterWay) {
    float vel = 0;
    // The result isn't wrapped back into 0 to 360, so going up from 350 gives a number above 350.
    float a = Mathf::SmoothDampAngle(350, 10, vel, 0.2f, 1.f / 60.f);
    EXPECT_GT(a, 350.f);  // goes up through 360, not down through 180
    vel = 0;
    float b = Mathf::SmoothDampAngle(10, 350, vel, 0.2f, 1.f / 60.f);
    EXPECT_LT(b, 10.f);
}

// Flooring -123.4 gives -124, hence -1.24, where cutting off would give -1.23. Fmod keeps the sign
// of -7, while Repeat brings -1 up to 359. A half turn stays +180.
TEST(Mathf, TableOfHelpers) {
    struct {
        const char* what;
        float got, want;
    } cases[] = {
        {"ping-pong start", Mathf::PingPong(0, 2), 0},
        {"ping-pong rising", Mathf::PingPong(0.5f, 2), 0.5f},
        {"ping-pong peak", Mathf::PingPong(2, 2), 2},
        {"ping-pong falling", Mathf::PingPong(3, 2), 1},
        {"ping-pong period", Mathf::PingPong(4.5f, 2), 0.5f},
        {"ping-pong negative time", Mathf::PingPong(-0.5f, 2), 0.5f},
        {"lerp clamps high", Mathf::Lerp(1, 3, 2), 3},
        {"lerp clamps low", Mathf::Lerp(1, 3, -1), 1},
        {"lerp middle", Mathf::Lerp(1, 3, 0.5f), 2},
        {"clamp", Mathf::Clamp(5.f, 0.f, 1.f), 1},
        {"floor negative", Mathf::Floor(-1.234f * 100) / 100, -1.24f},
        {"fmod keeps dividend's sign", Mathf::Fmod(-7, 3), -1},
        {"fmod positive", Mathf::Fmod(7, 3), 1},
        {"delta angle wraps", Mathf::DeltaAngle(350, 10), 20},
        {"delta angle back", Mathf::DeltaAngle(10, 350), -20},
        {"delta angle half turn", Mathf::DeltaAngle(0, 180), 180},
        {"repeat negative", Mathf::Repeat(-1, 360), 359},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.want, 1e-4f);
    }
}

TEST(Random, SeededStreamsRepeatAndRangesHold) {
    engine::RandomStream r(7);
    float a = r.Range(-4.f, 4.f);
    int i = r.Range(0, 3);
    // Seeding again rewinds the stream, so the same draws must follow in the same order to match.
    r.Seed(7);
    EXPECT_EQ(a, r.Range(-4.f, 4.f));
    EXPECT_EQ(i, r.Range(0, 3));
    bool seen[3] = {};
    for (int k = 0; k < 1000; ++k) {
        float f = r.Range(-4.f, 4.f);
        ASSERT_GE(f, -4.f);
        ASSERT_LE(f, 4.f);
        // The whole-number range leaves out its upper end, so 0 to 3 can index seen; the float
        // range may touch both ends.
        int n = r.Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty range gives its lower end.
    EXPECT_EQ(r.Range(5, 5), 5);
}

// A purpose's stream depends on the run's seed and the purpose alone.
TEST(Random, EachPurposeHasItsOwnStreamOfTheRunsSeed) {
    auto first = [](uint32_t seed, uint32_t purpose) {
        // The run's seed has to be set before the stream is asked for, since the stream is derived
        // from it.
        engine::Random::Seed(seed);
        return engine::Random::Stream(purpose).Range(-4.f, 4.f);
    };
    EXPECT_EQ(first(3, 1), first(3, 1));
    EXPECT_NE(first(3, 1), first(3, 2));
    EXPECT_NE(first(3, 1), first(4, 1));
    engine::Random::Seed(3);
    engine::RandomStream course = engine::Random::Stream(1), music = engine::Random::Stream(2);
    // Fifty draws from one stream must not move the other, so the course stays the same however
    // much music is drawn.
    for (int k = 0; k < 50; ++k) music.Value();
    EXPECT_EQ(course.Range(-4.f, 4.f), first(3, 1));
}

}  // namespace
