// SPDX-License-Identifier: MIT
// The last stage of the mix: a soft limiter that leaves ordinary levels untouched and bends the
// rare peaks where several loud sounds overlap (a shot right after a miss, the bonus over a cup
// sound and the music) smoothly under full scale, so the device never hard-clips. Stateless and
// allocation-free: it runs on the audio thread once per mixing buffer.
#pragma once

#include <cmath>
#include <cstddef>

namespace engine {

// Samples up to this magnitude pass unchanged (about -3 dBFS).
inline constexpr float kLimiterKnee = 0.7f;
// Nothing leaves the limiter louder than this (about -0.3 dBFS).
inline constexpr float kLimiterCeiling = 0.966f;

// One sample: the identity below the knee, then a tanh curve with the same slope at the knee
// that approaches the ceiling and never reaches it.
inline float SoftLimitSample(float x) {
    float magnitude = std::fabs(x);
    if (!(magnitude > kLimiterKnee)) return std::isnan(x) ? 0.f : x;
    constexpr float range = kLimiterCeiling - kLimiterKnee;
    float bent = kLimiterKnee + range * std::tanh((magnitude - kLimiterKnee) / range);
    return x < 0 ? -bent : bent;
}

inline void SoftLimit(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) samples[i] = SoftLimitSample(samples[i]);
}

}  // namespace engine
