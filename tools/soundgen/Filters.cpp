// SPDX-License-Identifier: MIT
// Coefficient set-up of the filters; the per-sample work is inline in Filters.h.
#include "tools/soundgen/Filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

void OnePoleLowpass::SetCutoff(float hz, float sampleRate) {
    a_ = 1.0f - std::exp(-2.0f * kPi * std::max(hz, 1.0f) / sampleRate);
}

void StateVariableFilter::Set(float cutoffHz, float q, float sampleRate) {
    // Keep the cutoff below Nyquist, where tan() would blow up.
    const float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
    const float g = std::tan(kPi * fc / sampleRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Resonator::Set(float hz, float timeConstant, float sampleRate) {
    const float w = 2.0f * kPi * hz / sampleRate;
    const float r = std::exp(-1.0f / (timeConstant * sampleRate));
    c1_ = 2.0f * r * std::cos(w);
    c2_ = r * r;
    gain_ = std::sin(w);
}

}  // namespace soundgen
