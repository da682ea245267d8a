#include "engine/core/Clock.h"

#include <algorithm>
#include <thread>

namespace engine {

Clock::Clock(Source source, double fixedFrameTime)
    : source_(source), fixedFrameTime_(fixedFrameTime), start_(SteadyClock::now()),
      lastFrame_(start_) {}

void Clock::BeginFrame() {
    double dt = fixedFrameTime_;
    if (source_ == Source::Realtime) {
        auto now = SteadyClock::now();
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
    auto frameLength = std::chrono::duration<double>(1.0 / targetFrameRate_);
    auto due = lastFrame_ + std::chrono::duration_cast<SteadyClock::duration>(frameLength);
    auto now = SteadyClock::now();
    if (due > now) std::this_thread::sleep_for(due - now);
}

double Clock::RealtimeSinceStartup() const {
    if (source_ == Source::Fixed) return unscaledTime_;
    return std::chrono::duration<double>(SteadyClock::now() - start_).count();
}

}  // namespace engine
