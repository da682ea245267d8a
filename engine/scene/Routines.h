// SPDX-License-Identifier: MIT
// The scheduler of step-wise routines (see Routine.h): owns each started coroutine, resumes it in
// the frame's routine phase when its wait is over, and destroys it when it ends or its owner goes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;

class Routines {
public:
    Routines() = default;
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Takes a routine whose first step has run. Returns its id (0 if it had already ended).
    RoutineId Add(Component* owner, Routine routine, uint64_t frame, double gameTime);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    // Resumes every routine whose wait is over. Routines added this frame wait for the next.
    void Run(uint64_t frame, double gameTime);
    size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        uint64_t frameAdded;
    };
    static void ArmWait(Routine::Handle h, double gameTime);
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
};

}  // namespace engine
