// SPDX-License-Identifier: MIT
// Track designs and the rendering of a score. Sections: the tracks, rendering.
#include "tools/soundgen/Music.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Oscillators.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {
namespace {

using K = SectionKind;

// --- the tracks ---------------------------------------------------------------------------------

// G major, 112 bpm: a soft square lead over running broken chords.
TrackDesign SunnyGreen() {
    TrackDesign t;
    t.song.tonicMidi = 67;
    t.song.bpm = 112.0;
    t.song.seed = 0x5EED0001ull;
    t.song.sections = {
        {K::Intro, 4, {0, 3, 0, 4}, 0, 0},  {K::Verse, 8, {0, 4, 5, 3}, 0, 0},
        {K::Chorus, 8, {0, 5, 3, 4}, 1, 0}, {K::Verse, 8, {0, 4, 5, 3}, 0, 1},
        {K::Chorus, 8, {0, 5, 3, 4}, 1, 1}, {K::Outro, 2, {3, 4, 3, 4}, 0, 0},
    };
    t.lead.triangle = 0.5f;
    t.lead.pulse = 0.45f;
    t.lead.pulseDuty = 0.3f;
    t.lead.cutoffHz = 2400.0f;
    t.lead.level = 0.4f;
    return t;
}

// F major, 92 bpm: a breathy flute-like lead with more vibrato, bell-ish keys, a quiet bridge.
TrackDesign LazyBreeze() {
    TrackDesign t;
    t.song.tonicMidi = 65;
    t.song.bpm = 92.0;
    t.song.seed = 0x5EED0002ull;
    t.song.sections = {
        {K::Intro, 2, {0, 3, 0, 3}, 0, 0},  {K::Verse, 8, {0, 2, 3, 4}, 0, 0},
        {K::Chorus, 8, {3, 4, 0, 5}, 1, 0}, {K::Bridge, 4, {1, 4, 0, 4}, 2, 0},
        {K::Chorus, 8, {3, 4, 0, 5}, 1, 1}, {K::Outro, 1, {4, 4, 4, 4}, 0, 0},
    };
    t.lead = LeadTone{};
    t.lead.sine = 0.7f;
    t.lead.triangle = 0.35f;
    t.lead.pulse = 0.0f;
    t.lead.detuneCents = 4.0f;
    t.lead.cutoffHz = 1800.0f;
    t.lead.vibratoDepth = 0.006f;
    t.lead.envelope = {0.04f, 0.3f, 0.8f, 0.12f};
    t.lead.level = 0.31f;
    t.keys.modulatorRatio = 2.0f;
    t.keys.brightness = 1.2f;
    t.reverbLevel = 0.38f;
    t.reverb.roomSize = 0.84f;
    t.drums.kick = 0.4f;
    t.drums.snare = 0.18f;
    return t;
}

// A major, 128 bpm: a bouncy, brassier lead with octave bass in the choruses.
TrackDesign HappyHop() {
    TrackDesign t;
    t.song.tonicMidi = 69;
    t.song.bpm = 128.0;
    t.song.seed = 0x5EED0003ull;
    t.song.sections = {
        {K::Intro, 4, {0, 3, 0, 4}, 0, 0},  {K::Verse, 8, {0, 3, 5, 4}, 0, 0},
        {K::Chorus, 8, {0, 4, 3, 4}, 1, 0}, {K::Bridge, 8, {5, 3, 1, 4}, 2, 0},
        {K::Chorus, 8, {0, 4, 3, 4}, 1, 2}, {K::Outro, 2, {3, 4, 3, 4}, 0, 0},
    };
    t.lead.triangle = 0.0f;
    t.lead.saw = 0.35f;
    t.lead.pulse = 0.4f;
    t.lead.pulseDuty = 0.5f;
    t.lead.cutoffHz = 2100.0f;
    t.lead.envelope = {0.008f, 0.18f, 0.55f, 0.07f};
    t.lead.level = 0.58f;
    t.keys.brightness = 2.0f;
    t.keys.envelope = {0.002f, 0.25f, 0.0f, 0.1f};
    t.reverbLevel = 0.25f;
    t.drums.hat = 0.09f;
    return t;
}

// --- rendering ----------------------------------------------------------------------------------

struct PartTiming {
    double secondsPerBeat;
    float jitterSec;  // random shift of each onset, so the parts breathe a little
};

template <typename Play>
void PlayPart(const std::vector<Note>& notes, const PartTiming& timing, Rng& rng, Play play) {
    for (const Note& n : notes) {
        const double start = n.beat * timing.secondsPerBeat + timing.jitterSec * rng.Bipolar();
        play(NoteCall{start, n.beats * timing.secondsPerBeat, MidiToHz(static_cast<float>(n.midi)),
                      n.velocity});
    }
}

// Adds a half-rate signal to a full-rate one by linear interpolation: slow[i] lands on out[2i].
// For content below a few kHz the images this leaves near the old Nyquist are 45 dB down.
void AddUpsampled(const std::vector<float>& slow, std::vector<float>& out) {
    for (size_t i = 0; i < slow.size(); ++i) {
        const size_t at = 2 * i;
        if (at >= out.size()) break;
        out[at] += slow[i];
        if (at + 1 < out.size())
            out[at + 1] += 0.5f * (slow[i] + (i + 1 < slow.size() ? slow[i + 1] : 0.0f));
    }
}

}  // namespace

const std::vector<TrackDesign>& MusicTracks() {
    static const std::vector<TrackDesign> tracks = {SunnyGreen(), LazyBreeze(), HappyHop()};
    return tracks;
}

PcmBuffer RenderTrack(const TrackDesign& design) {
    const Score score = Compose(design.song);
    const float sr = static_cast<float>(kMusicSampleRate);
    const double spb = score.SecondsPerBeat();
    const double finalBarSec = static_cast<double>(score.Bars() - 1) * score.beatsPerBar * spb;
    const double lengthSec = finalBarSec + std::max(score.beatsPerBar * spb, 2.5) + design.tailSec;

    std::vector<float> dry(static_cast<size_t>(lengthSec * sr), 0.0f);
    std::vector<float> send(dry.size(), 0.0f);
    MixBus bus{dry, send, sr};
    // Bass, keys and pad have nothing above a few kHz, so they play at half the rate (half the
    // work) and are interpolated up afterwards; the lead and the drums need the full rate.
    std::vector<float> slowDry(dry.size() / 2 + 1, 0.0f);
    std::vector<float> slowSend(slowDry.size(), 0.0f);
    MixBus slow{slowDry, slowSend, sr / 2.0f};
    Rng rng(design.song.seed ^ 0xA11CEull);

    PlayPart(score.lead, {spb, 0.004f}, rng,
             [&](const NoteCall& c) { PlayLead(design.lead, c, bus); });
    PlayPart(score.bass, {spb, 0.002f}, rng,
             [&](const NoteCall& c) { PlayBass(design.bass, c, slow); });
    PlayPart(score.keys, {spb, 0.004f}, rng,
             [&](const NoteCall& c) { PlayKeys(design.keys, c, slow); });
    // Pad notes that start together with the same length are one chord.
    for (size_t i = 0; i < score.pad.size();) {
        std::vector<float> chord;
        size_t j = i;
        for (; j < score.pad.size() && score.pad[j].beat == score.pad[i].beat &&
               score.pad[j].beats == score.pad[i].beats;
             ++j) {
            chord.push_back(MidiToHz(static_cast<float>(score.pad[j].midi)));
        }
        const Note& n = score.pad[i];
        PlayPadChord(design.pad, NoteCall{n.beat * spb, n.beats * spb, 0.0f, n.velocity}, chord,
                     slow);
        i = j;
    }
    DrumKit kit(sr, design.song.seed ^ 0xD2D2ull);
    for (const DrumHit& hit : score.drums) {
        const float jitter = hit.drum == Drum::Hat ? 0.002f * rng.Bipolar() : 0.0f;
        kit.Play(hit.drum, hit.velocity, hit.beat * spb + jitter, design.drums, bus);
    }

    // The reverb runs at half rate as well: its tail is dark anyway. The full-rate sends are
    // averaged in pairs (a gentle low pass) into the half-rate send.
    for (size_t i = 0; i < slowSend.size() && 2 * i + 1 < send.size(); ++i) {
        slowSend[i] += 0.5f * (send[2 * i] + send[2 * i + 1]);
    }
    std::vector<float> wet = Reverberate(slowSend, sr / 2.0f, design.reverb);
    for (size_t i = 0; i < wet.size(); ++i) slowDry[i] += design.reverbLevel * wet[i];
    AddUpsampled(slowDry, dry);

    OnePoleHighpass
        rumble;  // nothing useful lives below 30 Hz; removing it also removes any offset
    rumble.SetCutoff(30.0f, sr);
    for (float& v : dry) v = rumble.Process(v);
    return Master(std::move(dry), kMusicSampleRate, {-9.0f, 0.02f, design.fadeOutSec});
}

}  // namespace soundgen
