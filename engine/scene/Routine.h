// SPDX-License-Identifier: MIT
// Step-wise routines on C++20 coroutines: a component starts one, its first step runs at once, and
// it resumes in the frame's routine phase when what it waits for is there: the next frame
// (`co_await NextFrame{}`), a condition (`co_await WaitUntil{[&]{ return done; }}`) or an amount
// of game time (`co_await WaitSeconds{0.5f}`, frozen while the time scale is 0). Routines of a
// component stop when it (or its object) is destroyed. No threads: everything on the main thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

using RoutineId = uint64_t;

struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitSeconds {
    float seconds = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Condition, Seconds };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::function<bool()> condition;
        double resumeAt = 0;  // game time, for WaitSeconds
        float seconds = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_never initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        co::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
        co::suspend_always await_transform(WaitUntil w) {
            wait = WaitKind::Condition;
            condition = std::move(w.condition);
            return {};
        }
        co::suspend_always await_transform(WaitSeconds w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;  // turned into a due time by the scheduler
            resumeAt = -1;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
