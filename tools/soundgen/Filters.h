// SPDX-License-Identifier: MIT
// The filters of the synthesiser: one-pole low and high pass, a state-variable filter (low, band,
// high outputs, stable under fast cutoff changes, for sweeps) and a two-pole resonator that rings
// as a damped sine (the modes of the cup and the club's body). Coefficients are set per note or
// per block, never per sample.
#pragma once

namespace soundgen {

// 6 dB/octave low pass. cutoff in Hz, typically 200 .. 8000.
class OnePoleLowpass {
public:
    void SetCutoff(float hz, float sampleRate);
    float Process(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// 6 dB/octave high pass (input minus its low-passed self).
class OnePoleHighpass {
public:
    void SetCutoff(float hz, float sampleRate) { low_.SetCutoff(hz, sampleRate); }
    float Process(float x) { return x - low_.Process(x); }

private:
    OnePoleLowpass low_;
};

// Trapezoidal state-variable filter, 12 dB/octave. q 0.5 (soft) .. 10 (ringing); 0.707 is flat.
class StateVariableFilter {
public:
    struct Out {
        float low, band, high;
    };
    void Set(float cutoffHz, float q, float sampleRate);
    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    float Lowpass(float x) { return Process(x).low; }

private:
    float k_ = 1.414f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// A damped sine at `hz` that falls by 1/e every `timeConstant` seconds; a unit impulse in gives a
// peak of about 1 out. Several in parallel, struck by the same excitation, make a modal body.
class Resonator {
public:
    void Set(float hz, float timeConstant, float sampleRate);
    float Process(float x) {
        const float y = gain_ * x + c1_ * y1_ - c2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float gain_ = 0.0f, c1_ = 0.0f, c2_ = 0.0f;
    float y1_ = 0.0f, y2_ = 0.0f;
};

}  // namespace soundgen
