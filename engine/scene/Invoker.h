// SPDX-License-Identifier: MIT
// Delayed calls of component operations by name: once after a delay, or repeating at an
// interval, cancellable by name. One queue per scene, run in the frame's delayed-call phase
// against scaled game time. A call with zero delay runs in the same frame's phase, after the
// operation that scheduled it has returned, also while the time scale is 0 (game time does not
// move then, so "due now" is still now).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Invoker {
public:
    // Schedules target's operation `name`. `interval` < 0: once; otherwise repeats.
    // An unknown name is logged as an error and nothing is scheduled.
    void Schedule(Component* target, std::string_view name, double due, float interval);
    void Cancel(const Component* target, std::string_view name);
    void CancelAll(const Component* target);
    bool IsPending(const Component* target, std::string_view name) const;
    // Runs every call due at `now`, including those scheduled by the calls it runs.
    void Run(double now);
    // The frame's game time, set by the main loop before the frame's calls run.
    void SetNow(double now) { now_ = now; }
    size_t PendingCount() const;

private:
    struct Entry {
        Component* target;
        std::string name;
        double due;
        float interval;
        uint64_t seq;
        bool cancelled;
    };
    std::vector<Entry> entries_;
    std::vector<size_t> dueScratch_;
    uint64_t nextSeq_ = 0;
    double now_ = 0;
    bool running_ = false;
};

}  // namespace engine
