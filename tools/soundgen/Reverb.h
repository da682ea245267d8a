// SPDX-License-Identifier: MIT
// A small mono room: four damped feedback combs into two all-passes (the classic Schroeder shape),
// delay lengths scaled to the sample rate. Music.cpp runs the reverb send through it once per track.
#pragma once

#include <vector>

namespace soundgen {

struct ReverbSettings {
    float roomSize = 0.8f;  // comb feedback, 0.7 (small) .. 0.88 (hall)
    float damping = 0.35f;  // high-frequency loss per pass, 0..1
};

// Returns the wet signal of `input` (same length).
std::vector<float> Reverberate(const std::vector<float>& input, float sampleRate,
                               const ReverbSettings& settings);

}  // namespace soundgen
