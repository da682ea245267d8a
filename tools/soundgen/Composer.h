// SPDX-License-Identifier: MIT
// Writes a song from a plan: the sections with their chord progressions, a seeded lead melody whose
// themes return varied, and bass, broken-chord keys, pad and drum patterns that follow the chords.
// The song always ends on the tonic chord. Music.cpp holds the plans of the game's tracks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/soundgen/Score.h"

namespace soundgen {

enum class SectionKind { Intro, Verse, Chorus, Bridge, Outro };

struct SectionPlan {
    SectionKind kind = SectionKind::Verse;
    int bars = 8;  // a multiple of 4 for verses and choruses, 1..4 for intro and outro
    std::array<int, 4>
        progression{};  // chord roots as scale degrees (0 = I, 4 = V, 5 = vi), one per bar, repeated
    int theme = 0;      // melody theme; sections sharing a theme share a tune
    int variation = 0;  // 0 for the first time a theme is heard, 1, 2 for varied returns
};

struct SongPlan {
    int tonicMidi = 67;  // the lead's tonic, e.g. 67 = G4; bass and keys sit octaves below
    double bpm = 110.0;  // beats per minute
    uint64_t seed = 1;   // every random choice of the song comes from this
    std::vector<SectionPlan> sections;
};

// The whole song: the sections in order, then one bar of the tonic chord held to the end.
Score Compose(const SongPlan& plan);

}  // namespace soundgen
