// SPDX-License-Identifier: MIT
// A component that loads sound clips by resource path when it wakes says which ones, so the
// audio system can read them while the scene is still held back before its activation
// (AudioSystem::PrepareScene); waking then finds every clip in the cache.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SoundUser {
public:
    virtual ~SoundUser() = default;
    // Appends the resource paths this component will load ("Sounds/strike").
    virtual void SoundsUsed(std::vector<std::string>& paths) const = 0;
};

}  // namespace engine
