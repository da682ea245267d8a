// SPDX-License-Identifier: MIT
// The songs as notes: in key, consonant where it matters, varied rather than looped, resolved at
// the end, and different from one another.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tools/soundgen/Composer.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/MusicTheory.h"

namespace soundgen {
namespace {

// Composes each track's song and checks the score as plain notes, before any sound is made. The
// parameterized tests fetch a design by index, call Compose afresh, and measure the parts against
// the key, the chord of each bar and the section plan. Times are in beats with four beats to a
// bar, so bar b covers beats 4b up to 4b + 4. Pitches are compared by pitch class, which ignores
// the octave and stays within 0 to 11 for negative numbers too: -1 gives 11.
int PitchClass(int midi) { return ((midi % 12) + 12) % 12; }

// Whether `midi` is a tone of the triad on scale degree `chordRoot` of the key of `tonicMidi`.
bool InChord(int midi, int tonicMidi, int chordRoot) {
    // Steps of two scale degrees from the root give the root, third and fifth of the triad.
    for (int k = 0; k < 3; ++k) {
        if (PitchClass(midi) == PitchClass(DegreeToMidi(tonicMidi, chordRoot + 2 * k))) return true;
    }
    return false;
}

double MeanPitch(const std::vector<Note>& notes) {
    double sum = 0.0;
    for (const Note& n : notes) sum += n.midi;
    // An empty part yields 0 instead of a division by zero.
    return notes.empty() ? 0.0 : sum / static_cast<double>(notes.size());
}

class EachTrack : public ::testing::TestWithParam<int> {
protected:
    const TrackDesign& Design() const { return MusicTracks()[static_cast<size_t>(GetParam())]; }
};

TEST_P(EachTrack, EveryNoteIsInTheKey) {
    const Score s = Compose(Design().song);
    for (const std::vector<Note>* part : {&s.lead, &s.bass, &s.keys, &s.pad}) {
        // An empty part would pass the loop below without checking a note.
        ASSERT_FALSE(part->empty());
        for (const Note& n : *part)
            EXPECT_TRUE(InMajorKey(n.midi, s.tonicMidi))
                << "midi " << n.midi << " at beat " << n.beat;
    }
}

TEST_P(EachTrack, TheLeadSitsOnChordTonesOnStrongBeats) {
    const Score s = Compose(Design().song);
    int strong = 0;
    for (const Note& n : s.lead) {
        const double inBar = std::fmod(n.beat, 4.0);
        // Only beats 0 and 2 of a bar count as strong. A note at beat 10 gives 10 mod 4 = 2 and is
        // checked against bar 2; one at beat 9 gives 1 and is skipped. The small tolerance absorbs
        // rounding in the beat values.
        if (std::fabs(inBar) > 1e-9 && std::fabs(inBar - 2.0) > 1e-9) continue;
        const int bar = static_cast<int>(n.beat / 4.0);
        ASSERT_LT(bar, s.Bars());
        EXPECT_TRUE(InChord(n.midi, s.tonicMidi, s.chordRoots[static_cast<size_t>(bar)]))
            << "midi " << n.midi << " over degree " << s.chordRoots[static_cast<size_t>(bar)]
            << " in bar " << bar;
        ++strong;
    }
    // Makes sure the test judged a fair number of notes and did not skip nearly all of them.
    EXPECT_GT(strong, 20);
}

TEST_P(EachTrack, EveryPhraseComesToRestOnAToneOfItsLastChord) {
    const SongPlan& plan = Design().song;
    const Score s = Compose(plan);
    int bar = 0;
    int phrases = 0;
    for (const SectionPlan& section : plan.sections) {
        const bool sung = section.kind == SectionKind::Verse ||
                          section.kind == SectionKind::Chorus ||
                          section.kind == SectionKind::Bridge;
        // Phrases are eight bars long, and the last may be shorter: a 12-bar section has phrases
        // starting at 0 and 8, the second ending with the section's bar 11. Sections of other
        // kinds are passed over but still advance the bar count.
        for (int start = 0; sung && start < section.bars; start += 8) {
            const int lastBar = bar + std::min(section.bars, start + 8) - 1;
            const Note* last = nullptr;
            for (const Note& n : s.lead) {
                // Each match overwrites the one before, so this ends on the phrase's final note as
                // long as the lead is ordered by beat.
                if (n.beat >= 4.0 * (bar + start) && n.beat < 4.0 * (lastBar + 1)) last = &n;
            }
            ASSERT_NE(last, nullptr) << "a phrase without a note at bar " << bar + start;
            EXPECT_TRUE(
                InChord(last->midi, s.tonicMidi, s.chordRoots[static_cast<size_t>(lastBar)]))
                << "bar " << lastBar;
            EXPECT_GE(last->beats, 2.0) << "a held note to end the phrase, bar " << lastBar;
            ++phrases;
        }
        bar += section.bars;
    }
    EXPECT_GE(phrases, 4);
}

TEST_P(EachTrack, TheSongEndsOnTheTonicChord) {
    const Score s = Compose(Design().song);
    ASSERT_GT(s.Bars(), 1);
    EXPECT_EQ(s.chordRoots.back(), 0);
    const double finalBeat = 4.0 * (s.Bars() - 1);
    EXPECT_EQ(PitchClass(s.lead.back().midi), PitchClass(s.tonicMidi));
    EXPECT_EQ(PitchClass(s.bass.back().midi), PitchClass(s.tonicMidi));
    for (const std::vector<Note>* part : {&s.lead, &s.bass, &s.keys, &s.pad}) {
        for (const Note& n : *part) {
            // Notes held over from the bar before are left out, since only those that start in the
            // final bar are compared with the tonic chord.
            if (n.beat >= finalBeat) {
                EXPECT_TRUE(InChord(n.midi, s.tonicMidi, 0)) << "midi " << n.midi;
            }
        }
    }
}

TEST_P(EachTrack, TheMelodyIsNotATwoBarLoop) {
    const Score s = Compose(Design().song);
    // Each two-bar window of the lead as (offset, pitch) pairs.
    std::vector<std::vector<std::pair<double, int>>> windows(
        static_cast<size_t>((s.Bars() + 1) / 2));
    for (const Note& n : s.lead) {
        // Two bars are 8 beats, so a note at beat 17.5 falls in window 2 with offset 1.5. Using
        // offsets makes a repeated figure compare equal wherever it occurs.
        const size_t w = static_cast<size_t>(n.beat / 8.0);
        windows[w].push_back({n.beat - 8.0 * static_cast<double>(w), n.midi});
    }
    std::set<std::vector<std::pair<double, int>>> distinct;
    size_t sung = 0;
    for (const auto& w : windows) {
        if (w.empty()) continue;
        ++sung;
        distinct.insert(w);
    }
    EXPECT_GE(distinct.size(), 8u);
    // At least half of the windows with notes must be different from one another, so 20 such
    // windows need 10 distinct ones.
    EXPECT_GE(2 * distinct.size(), sung) << distinct.size() << " distinct of " << sung;
}

TEST_P(EachTrack, AReturningThemeIsVaried) {
    const SongPlan& plan = Design().song;
    const Score s = Compose(plan);
    // The lead of each section, with times relative to the section's start.
    std::vector<std::pair<const SectionPlan*, std::vector<std::pair<double, int>>>> heard;
    int bar = 0;
    for (const SectionPlan& section : plan.sections) {
        std::vector<std::pair<double, int>> notes;
        for (const Note& n : s.lead) {
            // Subtracting the section's start lets two sections be compared note by note although
            // they lie at different places in the song.
            if (n.beat >= 4.0 * bar && n.beat < 4.0 * (bar + section.bars))
                notes.push_back({n.beat - 4.0 * bar, n.midi});
        }
        heard.push_back({&section, notes});
        bar += section.bars;
    }
    int returns = 0;
    for (size_t a = 0; a < heard.size(); ++a) {
        for (size_t b = a + 1; b < heard.size(); ++b) {
            const SectionPlan& first = *heard[a].first;
            const SectionPlan& again = *heard[b].first;
            // Only sections of the same kind and theme count as a return. Silent ones are skipped,
            // because two empty leads would be equal.
            if (first.kind != again.kind || first.theme != again.theme || heard[a].second.empty())
                continue;
            EXPECT_NE(heard[a].second, heard[b].second)
                << "section " << b << " repeats section " << a;
            ++returns;
        }
    }
    // A song whose themes never return would pass the loops without a single comparison.
    EXPECT_GE(returns, 1);
}

TEST_P(EachTrack, TheTuneSitsAboveTheKeysAndTheKeysAboveTheBass) {
    const Score s = Compose(Design().song);
    // Margins are in semitones between average pitches, so single notes of neighbouring parts may
    // still cross.
    EXPECT_GT(MeanPitch(s.lead), MeanPitch(s.keys) + 5.0);
    EXPECT_GT(MeanPitch(s.keys), MeanPitch(s.bass) + 7.0);
}

TEST_P(EachTrack, ComposingIsDeterministic) {
    const Score a = Compose(Design().song);
    const Score b = Compose(Design().song);
    auto same = [](const std::vector<Note>& x, const std::vector<Note>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) {
            // Doubles are compared exactly on purpose: the same plan must give identical values,
            // not merely close ones.
            if (x[i].beat != y[i].beat || x[i].beats != y[i].beats || x[i].midi != y[i].midi ||
                x[i].velocity != y[i].velocity) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(a.lead, b.lead) && same(a.bass, b.bass) && same(a.keys, b.keys) &&
                same(a.pad, b.pad));
    EXPECT_EQ(a.drums.size(), b.drums.size());
    EXPECT_EQ(a.chordRoots, b.chordRoots);
}

INSTANTIATE_TEST_SUITE_P(Music, EachTrack, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names count from one, so parameter 0 appears as "track1".
                             return "track" + std::to_string(info.param + 1);
                         });

TEST(Music, TheTracksDifferInKeyAndTempo) {
    const std::vector<TrackDesign>& tracks = MusicTracks();
    // The suite above indexes tracks 0 to 2 without a bounds check, so the list needs at least
    // three entries.
    ASSERT_GE(tracks.size(), 3u);
    for (size_t a = 0; a < tracks.size(); ++a) {
        for (size_t b = a + 1; b < tracks.size(); ++b) {
            // Comparing pitch classes means that the same key an octave higher does not count as a
            // different one.
            EXPECT_NE(PitchClass(tracks[a].song.tonicMidi), PitchClass(tracks[b].song.tonicMidi));
            EXPECT_GT(std::fabs(tracks[a].song.bpm - tracks[b].song.bpm), 10.0);
        }
    }
}

}  // namespace
}  // namespace soundgen
