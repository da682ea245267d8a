// SPDX-License-Identifier: MIT
// One-shot synthesis of the kit and the mixing of hits.
#include "tools/soundgen/Drums.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Oscillators.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {
namespace {

// Synthesises each drum once as a short sample, then adds scaled copies of it to the mix at every
// hit. The DrumKit constructor draws all noise from one seeded stream in the order kick, snare,
// closed hats, open hat, so changing how much one drum draws alters those built after it. Play
// only reads the samples; the one thing it changes in the kit is which closed hat comes next.
std::vector<float> Buffer(float seconds, float sr) {
    return std::vector<float>(static_cast<size_t>(seconds * sr), 0.0f);
}

// A round kick: a sine dropping from about 140 Hz to 48 Hz, with a tiny soft click on top.
std::vector<float> MakeKick(float sr, Rng& rng) {
    std::vector<float> out = Buffer(0.35f, sr);
    Phasor osc;
    ExpDecay body(0.09f, sr);
    ExpDecay sweep(0.03f, sr, 92.0f);
    ExpDecay click(0.0015f, sr, 0.25f);
    OnePoleLowpass clickTone;
    clickTone.SetCutoff(3000.0f, sr);
    for (size_t i = 0; i < out.size(); ++i) {
        // The pitch is set anew for every sample because the sweep keeps falling: 48 + 92 Hz at
        // the start, settling towards 48.
        osc.SetFrequency(48.0f + sweep.Next(), sr);
        out[i] = body.Next() * Sine(osc.Next()) + click.Next() * clickTone.Process(rng.Bipolar());
    }
    ApplyEdgeFades(out, sr, 0.0005f, 0.05f);
    return out;
}

// A gentle snare: a short 190 Hz tone under band-passed noise.
std::vector<float> MakeSnare(float sr, Rng& rng) {
    std::vector<float> out = Buffer(0.25f, sr);
    Phasor osc;
    osc.SetFrequency(190.0f, sr);
    ExpDecay tone(0.045f, sr, 0.5f);
    ExpDecay rattle(0.07f, sr, 0.8f);
    StateVariableFilter band;
    band.Set(2600.0f, 0.7f, sr);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = tone.Next() * Sine(osc.Next()) + rattle.Next() * band.Process(rng.Bipolar()).band;
    }
    ApplyEdgeFades(out, sr, 0.0005f, 0.04f);
    return out;
}

// Hats: high-passed noise, closed (short) or open (ringing).
std::vector<float> MakeHat(float sr, Rng& rng, float timeConstant, float seconds) {
    std::vector<float> out = Buffer(seconds, sr);
    ExpDecay decay(timeConstant, sr);
    StateVariableFilter high;
    high.Set(7500.0f, 0.8f, sr);
    OnePoleLowpass soften;  // keeps the very top from hissing
    soften.SetCutoff(12000.0f, sr);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = decay.Next() * soften.Process(high.Process(rng.Bipolar()).high);
    // The fade scales with the clip: 0.027 s for a closed hat of 0.09 s, 0.105 s for the open one
    // of 0.35 s.
    ApplyEdgeFades(out, sr, 0.0003f, seconds * 0.3f);
    return out;
}

}  // namespace

DrumKit::DrumKit(float sampleRate, uint64_t seed) {
    Rng rng(seed);
    kick_ = MakeKick(sampleRate, rng);
    snare_ = MakeSnare(sampleRate, rng);
    // Same settings each time, but the stream has moved on, so the three differ in their noise.
    for (auto& hat : hats_) hat = MakeHat(sampleRate, rng, 0.018f, 0.09f);
    openHat_ = MakeHat(sampleRate, rng, 0.11f, 0.35f);
}

void DrumKit::Play(Drum drum, float velocity, double startSec, const DrumLevels& levels,
                   MixBus& bus) {
    const std::vector<float>* sample = &kick_;
    // `send` stays 0 for the kick, which keeps it out of the reverb.
    float level = levels.kick, send = 0.0f;
    switch (drum) {
        case Drum::Kick: break;
        case Drum::Snare:
            sample = &snare_;
            level = levels.snare;
            send = levels.snareSend;
            break;
        case Drum::Hat:
            sample = &hats_[nextHat_];
            nextHat_ = (nextHat_ + 1) % 3;
            level = levels.hat;
            send = levels.hatSend;
            break;
        case Drum::OpenHat:
            sample = &openHat_;
            level = levels.openHat;
            send = levels.hatSend;
            break;
    }
    // A negative start is moved to 0, as it could not be converted to an unsigned index.
    const size_t begin = static_cast<size_t>(std::max(0.0, startSec) * bus.sampleRate);
    // Cuts the tail at the end of the bus. A hit starting beyond it gets a count of 0 instead of a
    // wrapped subtraction. `bus.send` must be at least as long as `bus.dry`, since only the latter
    // is measured.
    const size_t count =
        std::min(sample->size(), bus.dry.size() > begin ? bus.dry.size() - begin : 0);
    const float gain = level * velocity;
    for (size_t i = 0; i < count; ++i) {
        const float v = gain * (*sample)[i];
        bus.dry[begin + i] += v;
        bus.send[begin + i] += send * v;
    }
}

}  // namespace soundgen
