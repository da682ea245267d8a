// SPDX-License-Identifier: MIT
// Band-limited-enough oscillators for a small synthesiser: a table sine (no std::sin per sample),
// polyBLEP saw and pulse, and a plain triangle. Phases are 32-bit fixed point (2^32 = one cycle),
// so they wrap for free and index the table without float conversions; each voice keeps its own
// Phasor. Instruments.cpp, Drums.cpp and Effects.cpp build their tones from these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace soundgen {

namespace detail {

inline constexpr int kSineTableBits = 12;
inline constexpr int kSineTableSize = 1 << kSineTableBits;

// sin(x) for |x| <= pi by its Taylor series, good to double precision; only used to fill the table.
constexpr double TaylorSine(double x) {
    double term = x, sum = x;
    for (int k = 1; k < 30; ++k) {
        term *= -x * x / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

constexpr std::array<float, kSineTableSize + 1> MakeSineTable() {
    constexpr double kPi = 3.14159265358979323846;
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) {
        const double x = 2.0 * kPi * i / kSineTableSize;
        t[static_cast<size_t>(i)] = static_cast<float>(TaylorSine(x > kPi ? x - 2.0 * kPi : x));
    }
    return t;
}

inline constexpr std::array<float, kSineTableSize + 1> kSineTable = MakeSineTable();
inline constexpr float kPhaseToUnit = 1.0f / 4294967296.0f;

}  // namespace detail

// A phase in cycles as 32-bit fixed point: 0 .. 2^32 is one cycle.
using Phase = uint32_t;

// `cycles` (any real number, e.g. a phase modulation) as a phase offset.
inline Phase CyclesToPhase(float cycles) {
    const float wrapped = cycles - static_cast<float>(static_cast<int64_t>(cycles));
    return static_cast<Phase>(static_cast<int64_t>(wrapped * 4294967296.0f));
}

// The phase as a fraction of a cycle, [0, 1).
inline float PhaseUnit(Phase p) { return static_cast<float>(p >> 8) * (1.0f / 16777216.0f); }

// sin(2 pi phase) from a 4096-point table with linear interpolation (error below 1e-6).
inline float Sine(Phase p) {
    constexpr int kFracBits = 32 - detail::kSineTableBits;
    const uint32_t index = p >> kFracBits;
    const float frac = static_cast<float>(p & ((1u << kFracBits) - 1u)) *
                       (1.0f / static_cast<float>(1u << kFracBits));
    const float a = detail::kSineTable[index];
    const float b = detail::kSineTable[index + 1];
    return a + (b - a) * frac;
}

// A phase that advances by frequency / sampleRate cycles each sample.
struct Phasor {
    Phase phase = 0;
    Phase increment = 0;

    static Phase IncrementFor(double hz, double sampleRate) {
        double cycles = hz / sampleRate;
        if (cycles < 0.0) cycles = 0.0;
        if (cycles > 0.5) cycles = 0.5;  // nothing above Nyquist
        return static_cast<Phase>(cycles * 4294967296.0);
    }
    void SetFrequency(double hz, double sampleRate) { increment = IncrementFor(hz, sampleRate); }
    // Returns the current phase, then advances (wrapping at one cycle).
    Phase Next() {
        const Phase p = phase;
        phase += increment;
        return p;
    }
    // The increment as a fraction of a cycle, for the polyBLEP corrections.
    float Step() const { return static_cast<float>(increment) * detail::kPhaseToUnit; }
};

// The polyBLEP correction that rounds a step discontinuity over one sample on each side.
// t and dt are fractions of a cycle.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Rising saw in [-1, 1]; dt is Phasor::Step().
inline float SawWave(Phase p, float dt) {
    const float t = PhaseUnit(p);
    return 2.0f * t - 1.0f - PolyBlep(t, dt);
}

// The phase shift PulseWave needs for a duty cycle; computed once per note.
inline Phase PulseShift(float duty) { return CyclesToPhase(1.0f - duty); }

// Pulse of the given duty cycle (0.5 = square) in [-1, 1], roughly zero mean; shift is
// PulseShift(duty).
inline float PulseWave(Phase p, float dt, float duty, Phase shift) {
    const float t = PhaseUnit(p);
    const float shifted = PhaseUnit(p + shift);
    const float naive = t < duty ? 1.0f : -1.0f;
    return naive + PolyBlep(t, dt) - PolyBlep(shifted, dt) - (2.0f * duty - 1.0f);
}

// Triangle in [-1, 1]; its harmonics fall fast enough that aliasing stays inaudible.
inline float TriangleWave(Phase p) {
    const float t = PhaseUnit(p);
    const float ramp = 4.0f * t;
    return t < 0.5f ? ramp - 1.0f : 3.0f - ramp;
}

// Hz of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float midi);

}  // namespace soundgen
