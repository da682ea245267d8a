// SPDX-License-Identifier: MIT
// The lead melody: a theme is a two-bar rhythm with a melodic contour; a phrase of eight bars plays
// the theme, an answer, a lifted return and a cadence, each fitted to the bars' chords (chord tones
// on strong beats, major pentatonic between), so the tune repeats as a tune, not as a loop.
#pragma once

#include <vector>

#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Score.h"

namespace soundgen {

struct ThemeNote {
    double beat;   // offset inside the two-bar unit, 0..8
    double beats;  // length
    int step;      // scale steps from the previous note
};

struct Theme {
    std::vector<ThemeNote> notes;
    int startDegree = 2;  // first note, as a scale degree of the lead's key
};

// A new theme starting on `startDegree` (a tone of the tonic chord). `density` 0..1: low gives
// long notes (bridges), high gives running eighths.
Theme MakeTheme(Rng& rng, float density, int startDegree);

struct PhraseContext {
    int tonicMidi;                    // the lead's key
    double startBeat;                 // where the phrase begins in the song
    const int* chordRoots;            // chord root of each of the phrase's bars
    int bars;                         // 4 or 8
    int variation;                    // 0 first hearing; higher values ornament more
    int lowestDegree, highestDegree;  // the lead's range in scale degrees
};

// Appends the phrase's notes to `out`. The last note lands on a tone of the last bar's chord.
void WritePhrase(const Theme& theme, const PhraseContext& context, Rng& rng,
                 std::vector<Note>& out);

}  // namespace soundgen
