// SPDX-License-Identifier: MIT
// The one clock of the program: game time (scaled by the time scale), frame time, unscaled frame
// time, real time since start, time since the current scene was loaded, the fixed physics step
// and its accumulator, and the target frame rate, and the pace frames show at. Nothing else reads
// the system clock (a test can give a realtime clock a pretend one, SetWallClock).
// Time scale 0 freezes game time, physics steps and game-time delays; unscaled time runs on.
// `Time` is the read-only face of the current clock that components use.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    enum class Source {
        Fixed,     // every frame advances by exactly fixedFrameTime (headless runs, tests)
        Realtime,  // frames follow the wall clock
    };

    explicit Clock(Source source = Source::Fixed, double fixedFrameTime = 1.0 / 60.0);

    using WallTime = std::chrono::steady_clock::time_point;
    // What a realtime clock reads the time from and sleeps on: the system's steady clock, unless
    // a test gives it a pretend one (whose `sleep` moves its time on). Restarts the clock's
    // real time from the new one's now.
    struct WallClock {
        std::function<WallTime()> now;
        std::function<void(std::chrono::steady_clock::duration)> sleep;
    };
    void SetWallClock(WallClock wall);

    // Starts a frame: measures (or takes) the frame's unscaled length and advances the times.
    void BeginFrame();
    // Starts a frame of a given unscaled length; for tests that step irregularly.
    void BeginFrame(double unscaledDelta);
    // True while another fixed physics step is due this frame; each true consumes one step.
    bool NextFixedStep();
    // Ends a fixed step (frame time reads as the frame's again).
    void EndFixedStep() { inFixedStep_ = false; }
    // Sleeps until the frame's time to show comes (realtime only): the target frame rate's
    // steady beat, one share after the last frame's, so frames show evenly however their cost
    // varies, as on a display's refresh. A frame that took longer than its share is reported in
    // the log with its cost (at most once a second, with the count of misses since the last
    // report), and the beat starts again from it.
    void PaceFrame();
    // Every missed frame gets its own line (a developer watching the pace), not one a second.
    void SetReportEveryMiss(bool on) { reportEveryMiss_ = on; }
    // Time since the current scene was loaded restarts at 0.
    void SceneLoaded() { sceneTime_ = 0; }

    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Seconds of game time per physics step; usually 0.02.
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : 0.02f; }
    // Bound on physics steps in one frame, so a long stall does not snowball.
    void SetMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n > 0 ? n : 1; }

    float TimeScale() const { return timeScale_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    double GameTime() const { return gameTime_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // This frame's unscaled length in seconds as the clock took it (a recording keeps it so that
    // BeginFrame(length) plays the frame again exactly).
    double FrameLength() const { return frameLength_; }
    double UnscaledTime() const { return unscaledTime_; }
    // The unscaled time at this frame's start: the sum of the frame lengths so far. It does not
    // move within a frame, so a run played again from its frame lengths reads the same.
    double RealtimeSinceStartup() const { return unscaledTime_; }
    double TimeSinceSceneLoad() const { return sceneTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }
    Source GetSource() const { return source_; }

private:
    using SteadyClock = std::chrono::steady_clock;

    Source source_;
    double fixedFrameTime_;
    WallClock wall_;
    SteadyClock::time_point start_;
    SteadyClock::time_point lastFrame_;
    SteadyClock::time_point lastShown_;  // when the last paced frame's time came
    bool started_ = false;
    bool paced_ = false;

    float timeScale_ = 1.f;
    int targetFrameRate_ = 60;
    float fixedDeltaTime_ = 0.02f;
    int maxStepsPerFrame_ = 8;

    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double sceneTime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double frameLength_ = 0;
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
    uint64_t frameCount_ = 0;
    int missedFrames_ = 0;
    double lastMissLogged_ = -1e9;
    bool reportEveryMiss_ = false;
};

// Read-only access to the clock of the running engine.
class Time {
public:
    static void Bind(Clock* clock) { clock_ = clock; }
    static Clock* Bound() { return clock_; }

    static float time() { return clock_ ? static_cast<float>(clock_->GameTime()) : 0.f; }
    static float deltaTime() { return clock_ ? clock_->DeltaTime() : 0.f; }
    static float unscaledDeltaTime() { return clock_ ? clock_->UnscaledDeltaTime() : 0.f; }
    static float realtimeSinceStartup() {
        return clock_ ? static_cast<float>(clock_->RealtimeSinceStartup()) : 0.f;
    }
    static float timeSinceLevelLoad() {
        return clock_ ? static_cast<float>(clock_->TimeSinceSceneLoad()) : 0.f;
    }
    static float timeScale() { return clock_ ? clock_->TimeScale() : 1.f; }
    static void setTimeScale(float s) {
        if (clock_) clock_->SetTimeScale(s);
    }
    static float fixedDeltaTime() { return clock_ ? clock_->FixedDeltaTime() : 0.02f; }
    static void setTargetFrameRate(int fps) {
        if (clock_) clock_->SetTargetFrameRate(fps);
    }
    static uint64_t frameCount() { return clock_ ? clock_->FrameCount() : 0; }

private:
    static inline Clock* clock_ = nullptr;
};

}  // namespace engine
