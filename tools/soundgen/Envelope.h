// SPDX-License-Identifier: MIT
// Amplitude envelopes without per-sample transcendental maths: a linear attack, exponential decay
// and release by a constant factor each sample, and a short linear ramp at the very end so every
// note reaches exact zero (no click when the voice stops).
#pragma once

#include <cmath>

namespace soundgen {

struct AdsrShape {
    float attack = 0.01f;   // seconds from 0 to full level; typical 0.002 (pluck) .. 0.3 (pad)
    float decay = 0.15f;    // seconds, time constant of the fall towards `sustain`
    float sustain = 0.7f;   // level held while the note is down, 0..1
    float release = 0.08f;  // seconds, time constant of the fall after the note ends
};

// One note's envelope. Length() samples long: the gate plus a release tail down to about -48 dB,
// where a note inside a mix can stop unheard.
class Adsr {
public:
    Adsr(const AdsrShape& shape, float sampleRate, int gateSamples)
        : sustain_(shape.sustain), gate_(gateSamples) {
        attack_ = static_cast<int>(shape.attack * sampleRate);
        if (attack_ < 1) attack_ = 1;
        attackStep_ = 1.0f / static_cast<float>(attack_);
        decayFactor_ = std::exp(-1.0f / (shape.decay * sampleRate + 1.0f));
        releaseFactor_ = std::exp(-1.0f / (shape.release * sampleRate + 1.0f));
        length_ = gate_ + static_cast<int>(5.5f * shape.release * sampleRate) + 1;
        ramp_ = static_cast<int>(0.002f * sampleRate) + 1;
        rampStep_ = 1.0f / static_cast<float>(ramp_);
    }

    int Length() const { return length_; }
    // True once the note has died away below -60 dB (plucks with no sustain get there early).
    bool Faded() const { return n_ > attack_ && level_ < 1e-3f; }

    float Next() {
        if (n_ < gate_) {
            if (n_ < attack_) {
                level_ += attackStep_;
            } else {
                level_ = sustain_ + (level_ - sustain_) * decayFactor_;
            }
        } else {
            level_ *= releaseFactor_;
        }
        const int left = length_ - n_;
        ++n_;
        if (left >= ramp_) return level_;
        return left > 0 ? level_ * static_cast<float>(left) * rampStep_ : 0.0f;
    }

private:
    float sustain_;
    int gate_;
    int attack_ = 1;
    float attackStep_ = 1.0f;
    float decayFactor_ = 0.0f;
    float releaseFactor_ = 0.0f;
    int length_ = 0;
    int ramp_ = 1;
    float rampStep_ = 1.0f;
    int n_ = 0;
    float level_ = 0.0f;
};

// A level that falls by a constant factor per sample: exp(-t / timeConstant).
struct ExpDecay {
    float level = 1.0f;
    float factor = 1.0f;

    ExpDecay() = default;
    ExpDecay(float timeConstant, float sampleRate, float start = 1.0f)
        : level(start), factor(std::exp(-1.0f / (timeConstant * sampleRate))) {}
    float Next() {
        const float v = level;
        level *= factor;
        return v;
    }
};

}  // namespace soundgen
