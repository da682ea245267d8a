// SPDX-License-Identifier: MIT
// The melodic voices of the music: lead, bass, plucked keys and pad. Each renders one note into a
// mono mix (a dry buffer and a reverb send), oscillators from Oscillators.h, envelopes from
// Envelope.h, a low pass from Filters.h. Music.cpp picks a tone per track and calls these per note.
#pragma once

#include <vector>

#include "tools/soundgen/Envelope.h"

namespace soundgen {

// Where a voice writes: two buffers of the same length, in samples at `sampleRate` (the track's
// rate, or half of it for voices with nothing high up). Notes past the end are cut off there.
struct MixBus {
    std::vector<float>& dry;
    std::vector<float>& send;  // into the reverb
    float sampleRate;
};

// One note to sound: start in seconds, how long the key is held, pitch and loudness.
struct NoteCall {
    double startSec;
    double holdSec;
    float hz;
    float velocity;  // 0..1
};

struct LeadTone {
    float sine = 0.0f, triangle = 0.5f, saw = 0.0f, pulse = 0.5f;  // waveform mix
    float pulseDuty = 0.3f;                                        // 0.5 = square
    float detuneCents = 6.0f;     // a second, slightly sharp oscillator for warmth
    float cutoffHz = 2400.0f;     // low pass, settles here after a brighter onset
    float vibratoDepth = 0.004f;  // fraction of the frequency; 0.004 is about 7 cents
    float vibratoHz = 5.2f;
    AdsrShape envelope{0.012f, 0.25f, 0.7f, 0.09f};
    float level = 0.3f, sendLevel = 0.35f;
};

struct BassTone {
    float cutoffHz = 700.0f;
    AdsrShape envelope{0.005f, 0.3f, 0.55f, 0.05f};
    float level = 0.27f, sendLevel = 0.0f;
};

// An electric-piano-like pluck: a sine carrier whose frequency modulation dies away.
struct KeysTone {
    float modulatorRatio = 1.0f;
    float brightness = 1.6f;       // starting modulation index; 1 .. 3
    float brightnessTime = 0.12f;  // seconds, time constant of its fall
    AdsrShape envelope{0.003f, 0.25f, 0.0f, 0.08f};
    float level = 0.16f, sendLevel = 0.4f;
};

struct PadTone {
    float detuneCents = 8.0f;
    float cutoffHz = 1100.0f;
    AdsrShape envelope{0.35f, 1.0f, 1.0f, 0.2f};
    float level = 0.08f, sendLevel = 0.5f;
};

void PlayLead(const LeadTone& tone, const NoteCall& note, MixBus& bus);
void PlayBass(const BassTone& tone, const NoteCall& note, MixBus& bus);
void PlayKeys(const KeysTone& tone, const NoteCall& note, MixBus& bus);
// The pad plays whole chords: its notes share one envelope and one filter (both linear in the
// notes), which is a third of the work of three separate voices. `note.hz` is ignored.
void PlayPadChord(const PadTone& tone, const NoteCall& note, const std::vector<float>& chordHz,
                  MixBus& bus);

}  // namespace soundgen
