// SPDX-License-Identifier: MIT
// The clock's fixed-step accumulator and time scale, and the pace realtime frames show at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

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

// A realtime clock on a pretend wall clock: each frame works for a while, waits for its time to
// show, then takes a little to show. Frames whose work fits in their share show exactly on the
// 60 Hz beat however long the work took (the showing does not push the beat later); a late one
// shows at once and the beat goes on from it, not rushing the next ones;
// only a frame a quarter or more over its share is a miss, logged once with its cost; a late
// frame does not sleep, and nothing sleeps more than once a frame.
TEST(ClockPacing, FramesShowOnTheBeatAndAMissIsLoggedWithItsCost) {
    using namespace std::chrono;
    Clock::WallTime now{};
    std::vector<steady_clock::duration> sleeps;
    Clock c(Clock::Source::Realtime);
    c.SetWallClock({[&] { return now; },
                    [&](steady_clock::duration d) {
                        sleeps.push_back(d);
                        now += d;
                    }});
    c.SetTargetFrameRate(60);
    engine::LogCapture log;
    const double share = 1000.0 / 60;
    struct Frame {
        double workMs;
        double shownAfterMs;  // since the frame before showed
    } frames[] = {{3, share}, {12, share}, {7, share}, {15.5, share}, {1, share},
                  {30, 30.4}, {4, share},  {18, 18.4}, {9, share},    {2, share}};
    Clock::WallTime lastShown = now;
    for (const Frame& f : frames) {
        c.BeginFrame();
        now += duration_cast<steady_clock::duration>(duration<double, std::milli>(f.workMs));
        c.PaceFrame();
        const double shownAfter = duration<double, std::milli>(now - lastShown).count();
        EXPECT_NEAR(shownAfter, f.shownAfterMs, 1e-3)
            << "the frame that worked " << f.workMs << " ms";
        lastShown = now;
        now += microseconds(400);  // showing it (the swap) takes a little before the next starts
    }
    EXPECT_EQ(log.Count("took 30.0 ms, over its 16.7 ms"), 1);
    EXPECT_EQ(log.Count("took 18.0 ms"), 0) << "under a quarter over is not a miss";
    EXPECT_EQ(sleeps.size(), std::size(frames) - 2);
    for (auto d : sleeps) EXPECT_GT(d.count(), 0);
}

// A slow machine that misses every frame for three seconds: the log gets a line a second with
// the count of misses since the last one, or, for a developer who asked, a line a miss.
TEST(ClockPacing, MissedFramesAreReportedOnceASecondUnlessEveryMissIsAsked) {
    using namespace std::chrono;
    for (const bool everyMiss : {false, true}) {
        SCOPED_TRACE(everyMiss ? "every miss" : "once a second");
        Clock::WallTime now{};
        Clock c(Clock::Source::Realtime);
        c.SetWallClock({[&] { return now; }, [&](steady_clock::duration d) { now += d; }});
        c.SetTargetFrameRate(60);
        c.SetReportEveryMiss(everyMiss);
        engine::LogCapture log;
        const int frames = 120;  // 25 ms each: 3 s
        for (int f = 0; f < frames; ++f) {
            c.BeginFrame();
            now += milliseconds(25);
            c.PaceFrame();
        }
        int reported = 0, lines = 0;
        for (const std::string& line : log.Lines()) {
            const size_t at = line.find("ms (");
            if (line.find("KS Debug: frame ") != 0 || at == std::string::npos) continue;
            ++lines;
            reported += std::stoi(line.substr(at + 4));
        }
        if (everyMiss) {
            EXPECT_GE(lines, frames - 1);  // the first frame may have no frame before it
            EXPECT_LE(lines, frames);
        } else {
            EXPECT_GE(lines, 3);
            EXPECT_LE(lines, 4);
        }
        // Every miss is counted in some line, but the last second's misses wait for the next.
        EXPECT_GE(reported, everyMiss ? frames - 1 : frames - 1 - 40);
    }
}
