// SPDX-License-Identifier: MIT
#include "engine/core/Clock.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

Clock::Clock(Source source, double fixedFrameTime)
    : source_(source),
      fixedFrameTime_(fixedFrameTime),
      wall_{[] { return SteadyClock::now(); },
            [](SteadyClock::duration d) { std::this_thread::sleep_for(d); }},
      start_(wall_.now()),
      lastFrame_(start_) {}

void Clock::SetWallClock(WallClock wall) {
    wall_ = std::move(wall);
    start_ = lastFrame_ = wall_.now();
    started_ = paced_ = false;
}

void Clock::BeginFrame() {
    double dt = fixedFrameTime_;
    if (source_ == Source::Realtime) {
        auto now = wall_.now();
        dt = started_ ? std::chrono::duration<double>(now - lastFrame_).count() : fixedFrameTime_;
        lastFrame_ = now;
        // A frame longer than a third of a second (a drag of the window, a debugger stop) counts
        // as a third of a second, so play does not jump.
        dt = std::min(dt, 1.0 / 3.0);
    }
    started_ = true;
    BeginFrame(dt);
}

void Clock::BeginFrame(double unscaledDelta) {
    frameLength_ = unscaledDelta;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    unscaledTime_ += unscaledDelta;
    double scaled = unscaledDelta * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    gameTime_ += scaled;
    sceneTime_ += scaled;
    accumulator_ += scaled;
    stepsThisFrame_ = 0;
    inFixedStep_ = false;
    ++frameCount_;
}

bool Clock::NextFixedStep() {
    // A small tolerance keeps 1/60 s frames and 0.02 s steps from drifting a step late.
    if (accumulator_ + 1e-6 < fixedDeltaTime_) {
        inFixedStep_ = false;
        return false;
    }
    if (stepsThisFrame_ >= maxStepsPerFrame_) {
        // Drop the backlog rather than spiral: the game runs slower instead of stuttering.
        accumulator_ = 0;
        inFixedStep_ = false;
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    ++stepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

void Clock::PaceFrame() {
    if (source_ != Source::Realtime || targetFrameRate_ <= 0) return;
    const auto frameLength = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate_));
    const auto now = wall_.now();
    const auto due = (paced_ ? lastShown_ : lastFrame_) + frameLength;
    paced_ = true;
    if (due >= now) {
        // Sleeping, not spinning: the time left is the CPU's (a software GL's threads use it).
        wall_.sleep(due - now);
        lastShown_ = due;
        return;
    }
    // Late: this frame shows now and the beat goes on from here, so one slow frame does not
    // make the next ones rush to catch up.
    lastShown_ = now;
    // A missed frame (a quarter over, so vsync's jitter is not one): its cost goes in the log,
    // at most once a second with the misses between, so a slow machine does not flood the log.
    const double cost = std::chrono::duration<double>(now - lastFrame_).count();
    const double share = 1.0 / targetFrameRate_;
    if (cost < 1.25 * share) return;
    ++missedFrames_;
    if (!reportEveryMiss_ && unscaledTime_ - lastMissLogged_ < 1.0) return;
    lastMissLogged_ = unscaledTime_;
    char line[160];
    std::snprintf(line, sizeof line,
                  "frame %llu took %.1f ms, over its %.1f ms (%d missed since the last report)",
                  static_cast<unsigned long long>(frameCount_), cost * 1000.0, 1000.0 * share,
                  missedFrames_);
    Log::Info(line);
    missedFrames_ = 0;
}

}  // namespace engine
