// SPDX-License-Identifier: MIT
// What the composer writes and the renderer plays: notes and drum hits in beats, part by part,
// plus the chord of every bar. Composer.cpp fills it; Music.cpp turns it into sound.
#pragma once

#include <vector>

namespace soundgen {

struct Note {
    double beat = 0.0;      // onset, beats from the start of the song
    double beats = 1.0;     // how long the key is held, in beats
    int midi = 60;          // MIDI note number
    float velocity = 1.0f;  // 0..1
};

enum class Drum { Kick, Snare, Hat, OpenHat };

struct DrumHit {
    double beat = 0.0;
    Drum drum = Drum::Kick;
    float velocity = 1.0f;  // 0..1
};

struct Score {
    double bpm = 120.0;
    int tonicMidi = 60;  // the key's tonic in the lead's register
    int beatsPerBar = 4;
    std::vector<int>
        chordRoots;  // scale degree (0..6) of each bar's chord; the last bar is the final chord
    std::vector<Note> lead, bass, keys, pad;
    std::vector<DrumHit> drums;

    double SecondsPerBeat() const { return 60.0 / bpm; }
    int Bars() const { return static_cast<int>(chordRoots.size()); }
};

}  // namespace soundgen
