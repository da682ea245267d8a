// SPDX-License-Identifier: MIT
// Per-note rendering of the melodic voices. Each loop runs over the note's own samples only, with
// table sines and coefficient updates every block, so a whole track renders in well under a second.
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Oscillators.h"

namespace soundgen {
namespace {

constexpr int kBlock = 32;  // samples between filter coefficient updates
constexpr Phase kQuarter = 1u << 30;

struct Span {
    size_t begin, end;
};

// The samples a note covers, clipped to the buffer.
Span SpanOf(const NoteCall& note, const Adsr& envelope, const MixBus& bus) {
    const size_t begin = static_cast<size_t>(std::max(0.0, note.startSec) * bus.sampleRate);
    const size_t end = std::min(bus.dry.size(), begin + static_cast<size_t>(envelope.Length()));
    return {begin, std::max(begin, end)};
}

int GateSamples(const NoteCall& note, float sampleRate) {
    return std::max(1, static_cast<int>(note.holdSec * sampleRate));
}

float Cents(float cents) { return std::exp2(cents / 1200.0f); }

}  // namespace

void PlayLead(const LeadTone& tone, const NoteCall& note, MixBus& bus) {
    const float sr = bus.sampleRate;
    Adsr envelope(tone.envelope, sr, GateSamples(note, sr));
    const Span span = SpanOf(note, envelope, bus);
    Phasor a, b, vibrato;
    a.SetFrequency(note.hz, sr);
    b.SetFrequency(note.hz * Cents(tone.detuneCents), sr);
    b.phase = CyclesToPhase(0.37f);
    vibrato.SetFrequency(tone.vibratoHz, sr);
    const double baseA = a.increment, baseB = b.increment;
    const Phase shift = PulseShift(tone.pulseDuty);
    float dtA = a.Step(), dtB = b.Step();
    StateVariableFilter filter;
    const float gain = tone.level * note.velocity;
    const float vibratoDelay = 0.18f * sr;  // long notes only: vibrato fades in after the onset
    for (size_t i = span.begin; i < span.end; ++i) {
        const int n = static_cast<int>(i - span.begin);
        if (n % kBlock == 0) {
            // The onset is brighter and settles to the tone's cutoff: a soft pluck of the lead.
            const float t = static_cast<float>(n) / sr;
            filter.Set(tone.cutoffHz * (1.0f + 0.8f * std::exp(-t / 0.06f)), 0.75f, sr);
            const float depth =
                tone.vibratoDepth *
                std::clamp((static_cast<float>(n) - vibratoDelay) / (0.3f * sr), 0.0f, 1.0f);
            const double wobble = 1.0 + depth * Sine(vibrato.phase);
            a.increment = static_cast<Phase>(baseA * wobble);
            b.increment = static_cast<Phase>(baseB * wobble);
            dtA = a.Step();
            dtB = b.Step();
        }
        vibrato.Next();
        const Phase pa = a.Next(), pb = b.Next();
        float v = 0.0f;
        if (tone.sine != 0.0f) v += tone.sine * (Sine(pa) + Sine(pb));
        // The triangle runs a quarter cycle ahead so its peak falls inside the pulse's high part
        // (in phase, the two would partly cancel).
        if (tone.triangle != 0.0f)
            v += tone.triangle * (TriangleWave(pa + kQuarter) + TriangleWave(pb + kQuarter));
        // A falling saw: a rising one would cancel the pulse's fundamental when both are mixed.
        if (tone.saw != 0.0f) v -= tone.saw * (SawWave(pa, dtA) + SawWave(pb, dtB));
        if (tone.pulse != 0.0f) {
            v += tone.pulse * (PulseWave(pa, dtA, tone.pulseDuty, shift) +
                               PulseWave(pb, dtB, tone.pulseDuty, shift));
        }
        const float out = gain * envelope.Next() * filter.Lowpass(0.5f * v);
        bus.dry[i] += out;
        bus.send[i] += tone.sendLevel * out;
    }
}

void PlayBass(const BassTone& tone, const NoteCall& note, MixBus& bus) {
    const float sr = bus.sampleRate;
    Adsr envelope(tone.envelope, sr, GateSamples(note, sr));
    const Span span = SpanOf(note, envelope, bus);
    Phasor osc;
    osc.SetFrequency(note.hz, sr);
    StateVariableFilter filter;
    filter.Set(tone.cutoffHz, 0.8f, sr);
    const float gain = tone.level * note.velocity;
    const float dt = osc.Step();
    for (size_t i = span.begin; i < span.end; ++i) {
        const Phase p = osc.Next();
        // A round triangle with a little saw for definition on small speakers.
        const float v = 0.65f * TriangleWave(p) + 0.45f * Sine(p) + 0.2f * SawWave(p, dt);
        const float out = gain * envelope.Next() * filter.Lowpass(v);
        bus.dry[i] += out;
        bus.send[i] += tone.sendLevel * out;
    }
}

void PlayKeys(const KeysTone& tone, const NoteCall& note, MixBus& bus) {
    const float sr = bus.sampleRate;
    Adsr envelope(tone.envelope, sr, GateSamples(note, sr));
    const Span span = SpanOf(note, envelope, bus);
    Phasor carrier, modulator;
    carrier.SetFrequency(note.hz, sr);
    modulator.SetFrequency(note.hz * tone.modulatorRatio, sr);
    ExpDecay index(tone.brightnessTime, sr,
                   std::clamp(tone.brightness, 0.0f, 3.0f));  // keeps the offset in int32
    const float gain = tone.level * note.velocity;
    for (size_t i = span.begin; i < span.end && !envelope.Faded(); ++i) {
        // The modulation index is in radians; 2^32 / (2 pi) turns it into a phase offset.
        const float m = index.Next() * Sine(modulator.Next());
        const Phase offset = static_cast<Phase>(static_cast<int32_t>(m * 683565275.6f));
        const float v = Sine(carrier.Next() + offset);
        const float out = gain * envelope.Next() * v;
        bus.dry[i] += out;
        bus.send[i] += tone.sendLevel * out;
    }
}

void PlayPadChord(const PadTone& tone, const NoteCall& note, const std::vector<float>& chordHz,
                  MixBus& bus) {
    const float sr = bus.sampleRate;
    Adsr envelope(tone.envelope, sr, GateSamples(note, sr));
    const Span span = SpanOf(note, envelope, bus);
    constexpr size_t kMaxOscillators = 8;
    Phasor osc[kMaxOscillators];
    size_t count = 0;
    for (float hz : chordHz) {
        if (count + 2 > kMaxOscillators) break;
        osc[count].SetFrequency(hz * Cents(-tone.detuneCents), sr);
        osc[count + 1].SetFrequency(hz * Cents(tone.detuneCents), sr);
        osc[count + 1].phase = CyclesToPhase(0.5f);
        count += 2;
    }
    StateVariableFilter filter;
    filter.Set(tone.cutoffHz, 0.6f, sr);
    float dt[kMaxOscillators] = {};
    for (size_t k = 0; k < count; ++k) dt[k] = osc[k].Step();
    const float gain = tone.level * note.velocity;
    for (size_t i = span.begin; i < span.end; ++i) {
        float v = 0.0f;
        for (size_t k = 0; k < count; ++k) v += SawWave(osc[k].Next(), dt[k]);
        const float out = gain * envelope.Next() * filter.Lowpass(0.5f * v);
        bus.dry[i] += out;
        bus.send[i] += tone.sendLevel * out;
    }
}

}  // namespace soundgen
