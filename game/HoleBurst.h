// SPDX-License-Identifier: MIT
// The particle burst at the hole comes in two sizes: the scene's own look for a holed putt, and
// for a returning putt (the game's signature shot, worth a hundred times more) three times the
// particles, flung faster and larger, in hotter colours. The controller takes the scene's look
// once and sets one or the other on the emitter before each burst.
#pragma once

#include "engine/core/Vector.h"

namespace engine {
class ParticleSystem;
}

struct HoleBurstLook {
    int burstCount = 0;
    float startSpeedMax = 0;
    float startSize = 0;
    engine::Color startColor;
    engine::Color endColor;

    static HoleBurstLook Of(const engine::ParticleSystem& emitter);
    HoleBurstLook Returning() const;
    // Never more particles than the emitter holds.
    void ApplyTo(engine::ParticleSystem& emitter) const;
};
