// SPDX-License-Identifier: MIT
// Each effect is a few damped sines, resonators and filtered noise summed into a float buffer, then
// mastered. Sections: strike, throw, cup drops, bonus, miss, button.
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Oscillators.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {
namespace {

constexpr float kRate = static_cast<float>(kEffectSampleRate);

// Short-term loudness of each effect, LUFS. Success sounds sit at the top and are never quieter
// than the miss; the throw stays under the strike it follows in the same frame. The strike is a
// short tick: it reaches what it can with its peak at the mastering ceiling (about -23.6 LUFS),
// which keeps the spread of the effects near 3 dB.
constexpr float kBonusLoudness = -20.5f;
constexpr float kCupLoudness = -21.0f;
constexpr float kMissLoudness = -22.0f;
constexpr float kStrikeLoudness = -22.0f;
constexpr float kThrowLoudness = -25.0f;
constexpr float kButtonLoudness = -24.0f;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Adds a sine at `hz` that starts at `startSec` with `level` and falls with `timeConstant`.
void AddDampedSine(std::vector<float>& out, float startSec, float hz, float level,
                   float timeConstant) {
    Phasor phasor;
    phasor.SetFrequency(hz, kRate);
    ExpDecay decay(timeConstant, kRate, level);
    const size_t begin = static_cast<size_t>(startSec * kRate);
    for (size_t i = begin; i < out.size() && decay.level > 1e-5f; ++i) {
        out[i] += decay.Next() * Sine(phasor.Next());
    }
}

// Adds a burst of white noise, high-passed at `highpassHz`, falling with `timeConstant`.
void AddNoiseBurst(std::vector<float>& out, Rng& rng, float startSec, float level,
                   float timeConstant, float highpassHz) {
    OnePoleHighpass highpass;
    highpass.SetCutoff(highpassHz, kRate);
    ExpDecay decay(timeConstant, kRate, level);
    const size_t begin = static_cast<size_t>(startSec * kRate);
    for (size_t i = begin; i < out.size() && decay.level > 1e-5f; ++i) {
        out[i] += decay.Next() * highpass.Process(rng.Bipolar());
    }
}

}  // namespace

// --- strike -------------------------------------------------------------------------------------

PcmBuffer MakeStrike() {
    std::vector<float> out = Silence(0.080f);
    Rng rng(0x57121Eu);
    // The face meeting the ball: a sub-millisecond bright noise tick...
    AddNoiseBurst(out, rng, 0.0f, 0.9f, 0.0007f, 2500.0f);
    // ...the ring of the putter head...
    AddDampedSine(out, 0.0f, 3150.0f, 0.45f, 0.006f);
    AddDampedSine(out, 0.0f, 4720.0f, 0.22f, 0.0035f);
    // ...and the small knock of the ball itself.
    AddDampedSine(out, 0.0f, 1260.0f, 0.32f, 0.014f);
    AddDampedSine(out, 0.0f, 640.0f, 0.22f, 0.02f);
    AddDampedSine(out, 0.0f, 190.0f, 0.18f, 0.009f);
    return Master(std::move(out), kEffectSampleRate, {-3.0f, 0.0005f, 0.02f, kStrikeLoudness});
}

// --- throw --------------------------------------------------------------------------------------

PcmBuffer MakeThrow() {
    std::vector<float> out = Silence(0.250f);
    Rng rng(0x7A120Fu);
    StateVariableFilter band;
    StateVariableFilter air;
    constexpr size_t kBlock = 16;  // filter coefficients change every block, not every sample
    const size_t n = out.size();
    for (size_t start = 0; start < n; start += kBlock) {
        const float u = static_cast<float>(start) / static_cast<float>(n);
        // The band rises to its brightest a little before the middle and settles lower.
        const float sweep = std::sin(3.14159265f * std::pow(u, 0.8f));
        const float cutoff = 320.0f * std::pow(2600.0f / 320.0f, sweep);
        band.Set(cutoff, 1.3f, kRate);
        air.Set(cutoff * 0.6f, 0.7f, kRate);
        const float loudness = std::pow(std::sin(3.14159265f * std::pow(u, 0.7f)), 2.0f);
        for (size_t i = start; i < std::min(n, start + kBlock); ++i) {
            const float noise = rng.Bipolar();
            out[i] = loudness * (band.Process(noise).band + 0.35f * air.Lowpass(noise));
        }
    }
    return Master(std::move(out), kEffectSampleRate, {-3.0f, 0.002f, 0.02f, kThrowLoudness});
}

// --- cup drops ----------------------------------------------------------------------------------

namespace {

struct CupDrop {
    float lengthSec;   // clip length
    float cupHz;       // lowest wall mode of the cup
    float cavityHz;    // the hollow air resonance under the ball
    float firstGap;    // seconds between the first impact and the first bounce
    float gapRatio;    // each bounce comes this much sooner than the last
    float levelRatio;  // and this much softer
    int bounces;       // impacts after the first
    int rattles;       // tiny settling hits after the bounces
    uint32_t seed;
};

// The impacts are written as an excitation signal (a click per hit) and then rung through the
// cup's modes, so overlapping hits ring on together as they would in a real cup.
PcmBuffer RenderCupDrop(const CupDrop& drop) {
    std::vector<float> excitation = Silence(drop.lengthSec);
    Rng rng(drop.seed);
    auto hit = [&](float t, float level) {
        const size_t at = static_cast<size_t>(t * kRate);
        ExpDecay decay(0.0004f, kRate, level);
        for (size_t i = at; i < excitation.size() && decay.level > 1e-4f; ++i) {
            excitation[i] += decay.Next() * (i == at ? 1.0f : 0.5f * rng.Bipolar());
        }
    };
    float t = 0.004f;
    float gap = drop.firstGap;
    float level = 1.0f;
    hit(t, level);
    for (int b = 0; b < drop.bounces; ++b) {
        t += gap * rng.Range(0.93f, 1.07f);
        level *= drop.levelRatio * rng.Range(0.9f, 1.1f);
        hit(t, level);
        gap *= drop.gapRatio;
    }
    for (int r = 0; r < drop.rattles; ++r) {
        t += rng.Range(0.012f, 0.026f);
        level *= rng.Range(0.6f, 0.85f);
        hit(t, level);
    }

    struct Mode {
        float ratio, gain, timeConstant;
    };
    // Plastic walls: inharmonic modes that die quickly, so the cup sounds hollow, not metallic.
    const Mode walls[] = {{1.0f, 1.0f, 0.055f},
                          {1.47f, 0.6f, 0.04f},
                          {2.09f, 0.42f, 0.028f},
                          {2.56f, 0.3f, 0.02f},
                          {3.3f, 0.18f, 0.014f}};
    std::vector<Resonator> modes;
    std::vector<float> gains;
    for (const Mode& m : walls) {
        modes.emplace_back().Set(drop.cupHz * m.ratio, m.timeConstant, kRate);
        gains.push_back(m.gain);
    }
    modes.emplace_back().Set(drop.cavityHz, 0.03f, kRate);
    gains.push_back(0.9f);
    OnePoleLowpass clickTone;
    clickTone.SetCutoff(5000.0f, kRate);

    std::vector<float> out(excitation.size(), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = excitation[i];
        float y = 0.4f * clickTone.Process(x);
        for (size_t m = 0; m < modes.size(); ++m) y += gains[m] * modes[m].Process(x);
        out[i] = y;
    }
    return Master(std::move(out), kEffectSampleRate, {-3.0f, 0.001f, 0.06f, kCupLoudness});
}

}  // namespace

PcmBuffer MakeBallPot(int variant) {
    static const CupDrop kDrops[] = {
        // A mid cup: three bounces, then a short rattle.
        {0.46f, 620.0f, 235.0f, 0.115f, 0.62f, 0.55f, 3, 3, 0xB0771u},
        // A smaller, higher cup: two quick bounces and a longer rattle.
        {0.52f, 780.0f, 290.0f, 0.085f, 0.7f, 0.5f, 2, 6, 0xB0772u},
        // A deeper cup: a long first bounce, four bounces, little rattle.
        {0.58f, 520.0f, 190.0f, 0.16f, 0.58f, 0.6f, 4, 2, 0xB0773u},
    };
    const int index = (variant >= 1 && variant <= 3) ? variant - 1 : 0;
    return RenderCupDrop(kDrops[index]);
}

// --- bonus --------------------------------------------------------------------------------------

PcmBuffer MakeBonus() {
    std::vector<float> out = Silence(0.72f);
    // G5 B5 D6 G6: each note a bell of a few partials, the upper ones fading first.
    const float notes[] = {79.0f, 83.0f, 86.0f, 91.0f};
    struct Partial {
        float ratio, gain, timeConstant;
    };
    const Partial bell[] = {
        {1.0f, 1.0f, 0.3f}, {2.0f, 0.22f, 0.14f}, {3.0f, 0.08f, 0.08f}, {4.17f, 0.1f, 0.05f}};
    for (int k = 0; k < 4; ++k) {
        const float start = 0.09f * static_cast<float>(k);
        const float hz = MidiToHz(notes[k]);
        const float stretch = k == 3 ? 1.6f : 1.0f;  // the top note rings on
        for (const Partial& p : bell) {
            AddDampedSine(out, start, hz * p.ratio, p.gain * (0.8f + 0.07f * static_cast<float>(k)),
                          p.timeConstant * stretch);
        }
    }
    // Round off the very top so the bell is bright but not harsh.
    OnePoleLowpass soften;
    soften.SetCutoff(7000.0f, kRate);
    for (float& s : out) s = soften.Process(s);
    return Master(std::move(out), kEffectSampleRate, {-3.0f, 0.003f, 0.15f, kBonusLoudness});
}

// --- miss ---------------------------------------------------------------------------------------

PcmBuffer MakeMiss() {
    std::vector<float> out = Silence(0.5f);
    Phasor tone;
    Phasor wobble;
    wobble.SetFrequency(5.5f, kRate);
    OnePoleLowpass soft;
    soft.SetCutoff(1400.0f, kRate);
    const AdsrShape shape{0.025f, 0.16f, 0.3f, 0.06f};  // swells, then sinks away: soft, not a beep
    Adsr envelope(shape, kRate, static_cast<int>(0.38f * kRate));
    const float startHz = 520.0f, endHz = 250.0f;
    const float glide = std::log(endHz / startHz);
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        // Exponential glide, slow at first, with a slight sad wobble.
        const float hz = startHz * std::exp(glide * std::min(1.0f, u * 1.15f)) *
                         (1.0f + 0.012f * Sine(wobble.Next()));
        tone.SetFrequency(hz, kRate);
        const Phase p = tone.Next();
        const float voice = 0.7f * Sine(p) + 0.3f * TriangleWave(p);
        out[i] = envelope.Next() * soft.Process(voice);
    }
    return Master(std::move(out), kEffectSampleRate, {-3.0f, 0.003f, 0.04f, kMissLoudness});
}

// --- button -------------------------------------------------------------------------------------

PcmBuffer MakeButton() {
    std::vector<float> out = Silence(0.040f);
    Rng rng(0xB0770Eu);
    AddNoiseBurst(out, rng, 0.0f, 0.35f, 0.0005f, 1500.0f);
    AddDampedSine(out, 0.0f, 1750.0f, 0.6f, 0.004f);
    AddDampedSine(out, 0.0f, 880.0f, 0.4f, 0.008f);
    OnePoleLowpass soft;  // a soft click, not a sharp one
    soft.SetCutoff(4000.0f, kRate);
    for (float& s : out) s = soft.Process(s);
    return Master(std::move(out), kEffectSampleRate, {-3.0f, 0.0005f, 0.012f, kButtonLoudness});
}

}  // namespace soundgen
