// SPDX-License-Identifier: MIT
#include "engine/scene/Invoker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {
// Game time is summed from frame lengths; a call due "now" must not slip a frame on rounding.
constexpr double kDueTolerance = 1e-7;
}  // namespace

void Invoker::Schedule(Component* target, std::string_view name, double due, float interval) {
    if (!target) return;
    if (!target->FindOperation(name)) {
        std::string type = target->TypeName().empty() ? "component" : target->TypeName();
        Log::Error("Invoke: " + type + " has no operation named '" + std::string(name) + "'");
        return;
    }
    if (interval >= 0 && interval < 1e-4f) interval = 1e-4f;  // a zero interval would never end
    entries_.push_back({target, std::string(name), due, interval, nextSeq_++, false});
}

void Invoker::Cancel(const Component* target, std::string_view name) {
    for (auto& e : entries_)
        if (e.target == target && e.name == name) e.cancelled = true;
}

void Invoker::CancelAll(const Component* target) {
    for (auto& e : entries_)
        if (e.target == target) e.cancelled = true;
}

bool Invoker::IsPending(const Component* target, std::string_view name) const {
    for (const auto& e : entries_)
        if (!e.cancelled && e.target == target && e.name == name) return true;
    return false;
}

size_t Invoker::PendingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.cancelled; }));
}

void Invoker::Run(double now) {
    now_ = now;
    if (running_) return;
    running_ = true;
    // Calls may schedule more calls that are due at once; run passes until none is due, with a
    // bound so that an operation that re-schedules itself with no delay cannot hang the frame.
    for (int pass = 0; pass < 64; ++pass) {
        dueScratch_.clear();
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].cancelled && entries_[i].due <= now + kDueTolerance)
                dueScratch_.push_back(i);
        if (dueScratch_.empty()) break;
        std::sort(dueScratch_.begin(), dueScratch_.end(), [this](size_t a, size_t b) {
            const Entry& x = entries_[a];
            const Entry& y = entries_[b];
            return x.due != y.due ? x.due < y.due : x.seq < y.seq;
        });
        // Entries may grow while calls run, so refer to them by index and seq.
        for (size_t k = 0; k < dueScratch_.size(); ++k) {
            size_t i = dueScratch_[k];
            if (entries_[i].cancelled) continue;
            Component* target = entries_[i].target;
            std::string name = entries_[i].name;
            if (entries_[i].interval >= 0) {
                entries_[i].due += entries_[i].interval;
                // Catch up at most to now: a long pause does not fire a burst.
                if (entries_[i].due < now) entries_[i].due = now + entries_[i].interval;
            } else {
                entries_[i].cancelled = true;
            }
            if (const auto* op = target->FindOperation(name)) (*op)();
        }
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.cancelled; }),
                       entries_.end());
    }
    running_ = false;
}

}  // namespace engine
