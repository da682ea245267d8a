// SPDX-License-Identifier: MIT
#include "game/HoleBurst.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

// Copies an emitter's burst settings into a value, derives a bigger one for returning putts, and
// writes either back. Returning leaves its source unchanged, so the plain look can be applied
// again later.
HoleBurstLook HoleBurstLook::Of(const engine::ParticleSystem& emitter) {
    return {emitter.burstCount, emitter.startSpeedMax, emitter.startSize, emitter.startColor,
            emitter.endColor};
}

HoleBurstLook HoleBurstLook::Returning() const {
    HoleBurstLook big = *this;
    big.burstCount = burstCount * 3;
    big.startSpeedMax = startSpeedMax * 1.6f;
    big.startSize = startSize * 1.4f;
    big.startColor = {1.f, 0.25f, 0.7f, 1.f};  // magenta ...
    big.endColor = {0.2f, 0.85f, 1.f, 0.8f};   // ... cooling to sky blue
    return big;
}

void HoleBurstLook::ApplyTo(engine::ParticleSystem& emitter) const {
    // Capped to the emitter's pool: 30 tripled to 90 with maxParticles 64 gives 64.
    emitter.burstCount = std::min(burstCount, emitter.maxParticles);
    emitter.startSpeedMax = startSpeedMax;
    emitter.startSize = startSize;
    emitter.startColor = startColor;
    emitter.endColor = endColor;
}
