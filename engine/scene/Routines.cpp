// SPDX-License-Identifier: MIT
#include "engine/scene/Routines.h"

#include <algorithm>

namespace engine {

// Entries own their coroutine frames, so those still waiting are destroyed here. Cleared slots
// hold a null handle and are skipped.
Routines::~Routines() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

// Turns a relative wait into a deadline: a wait of 2 seconds armed at game time 10 gets resumeAt
// 12. A negative resumeAt marks a deadline not yet set, so one already set is kept.
void Routines::ArmWait(Routine::Handle h, double gameTime) {
    auto& p = h.promise();
    if (p.wait == Routine::WaitKind::Seconds && p.resumeAt < 0) p.resumeAt = gameTime + p.seconds;
}

RoutineId Routines::Add(Component* owner, Routine routine, uint64_t frame, double gameTime) {
    if (routine.Done()) return 0;
    // Release hands the coroutine frame to this scheduler, which must destroy it from here on. Ids
    // start at 1, which leaves 0 free to mean that nothing was added.
    Routine::Handle h = routine.Release();
    ArmWait(h, gameTime);
    RoutineId id = nextId_++;
    entries_.push_back({id, owner, h, frame});
    return id;
}

void Routines::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
}

void Routines::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
}

void Routines::Run(uint64_t frame, double gameTime) {
    // Index loop: a resumed routine may start another, which appends (and waits a frame).
    for (size_t i = 0; i < entries_.size(); ++i) {
        Routine::Handle h = entries_[i].handle;
        if (!h || entries_[i].frameAdded == frame) continue;
        auto& p = h.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame: ready = true; break;
            case Routine::WaitKind::Condition: ready = !p.condition || p.condition(); break;
            // The small tolerance keeps rounding in the summed times from costing an extra frame:
            // with resumeAt 12, a game time of 11.99999995 already counts.
            case Routine::WaitKind::Seconds: ready = gameTime + 1e-7 >= p.resumeAt; break;
        }
        if (!ready) continue;
        // The old wait is cleared before resuming, because the routine sets its next wait while it
        // runs and clearing afterwards would wipe that out.
        p.wait = Routine::WaitKind::None;
        p.condition = nullptr;
        h.resume();
        // The routine may have stopped itself (StopRoutine from inside): the slot is cleared.
        if (!entries_[i].handle) continue;
        if (h.done()) {
            h.destroy();
            entries_[i].handle = {};
        } else {
            ArmWait(h, gameTime);
        }
    }
    // Slots are removed only after the loop, so indices stay valid while routines run. This also
    // sweeps up slots cleared by Stop and StopAll since the last run.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
        entries_.end());
}

size_t Routines::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

}  // namespace engine
