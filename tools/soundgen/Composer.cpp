// SPDX-License-Identifier: MIT
// Song assembly: for each section its chords, then the parts bar by bar. Sections: lead, bass,
// keys, pad, drums, final chord, Compose.
#include "tools/soundgen/Composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "tools/soundgen/Melody.h"
#include "tools/soundgen/MusicTheory.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {
namespace {

// Turns a SongPlan into timed notes and drum hits. Compose takes the sections in order, lays each
// four-chord progression over the bars, writes the lead phrase by phrase and then bass, keys, pad
// and drums bar by bar. The parts append to one Score, with times in beats from the start of the
// song, and share the registers derived from the tonic. Chords travel as scale degrees; Voice and
// BassMidi turn them into MIDI notes and fold them into range. One random stream per section
// serves the lead, then keys and drums, so the order of those calls is part of the result.
struct Registers {
    int lead;  // the lead's tonic
    int bass;  // the bass tonic, in the second octave
    int keys;  // lowest note of the broken-chord window
    int pad;   // lowest note of the pad window
};

Registers RegistersFor(int tonicMidi) {
    Registers r{};
    r.lead = tonicMidi;
    // Two octaves down, then further octaves until the note is 47 or lower: a tonic of 67 gives
    // 43, while 72 gives 48 and so drops to 36.
    r.bass = tonicMidi - 24;
    while (r.bass > 47) r.bass -= 12;
    // Keys fill the octave just under the lead's tonic, the pad sits under them: the tune stays on top.
    r.keys = tonicMidi - 13;
    // With a tonic of 67 the keys' window is 54..65 and the pad's is 50..61, so the two share some
    // notes.
    r.pad = tonicMidi - 17;
    return r;
}

// The chord's tones placed inside [low, low + 12), lowest first, then the lowest an octave up.
std::array<int, 4> Voice(int tonicMidi, int chordRoot, int low) {
    std::array<int, 4> v{};
    for (int k = 0; k < 3; ++k) {
        // Steps 0, 2 and 4 above the root stack the triad in thirds. Folding by whole octaves
        // keeps each tone's name but may turn the chord into an inversion.
        int midi = DegreeToMidi(tonicMidi, chordRoot + 2 * k);
        while (midi < low) midi += 12;
        while (midi >= low + 12) midi -= 12;
        v[static_cast<size_t>(k)] = midi;
    }
    // Folding can break the order: 74, 78, 81 with `low` at 54 becomes 62, 54, 57. Sorted, that is
    // 54, 57, 62, and the fourth voice is 66. The patterns in WriteKeysBar rely on rising order.
    std::sort(v.begin(), v.begin() + 3);
    v[3] = v[0] + 12;
    return v;
}

// --- lead ---------------------------------------------------------------------------------------

// The lead's register and rhythm per kind of section: verses sit in the middle, choruses climb
// higher and run faster, bridges lie low with long notes.
struct LeadRange {
    int lo, hi;                 // scale degrees around the lead's tonic
    float density;              // 0 long notes .. 1 running eighths
    std::array<int, 2> starts;  // where a theme may begin (tones of the tonic chord)
};

// Both starting degrees of a row must lie inside its lo..hi, as 4 and 7 do in the chorus's 1..9.
// Intro and outro would get the verse's values, but Compose asks only for sung sections.
LeadRange LeadRangeFor(SectionKind kind) {
    switch (kind) {
        case SectionKind::Chorus: return {1, 9, 0.6f, {4, 7}};
        case SectionKind::Bridge: return {-2, 7, 0.15f, {2, 4}};
        default: return {-1, 8, 0.4f, {0, 2}};
    }
}

// --- bass ---------------------------------------------------------------------------------------

enum class BassDegree { Root, Fifth, Octave, Approach };

// `beat` is the onset counted from the start of the bar and `beats` is the length; WriteBassBar
// adds the bar's own position.
struct BassStep {
    double beat, beats;
    BassDegree tone;
};

// Each length ends just short of the next onset or the bar line, so the bass plays one note at a
// time: in the verse the first note ends at 1.4 and the next starts at 1.5.
std::vector<BassStep> BassPattern(SectionKind kind) {
    using B = BassDegree;
    switch (kind) {
        case SectionKind::Intro: return {{0, 1.9, B::Root}, {2, 1.9, B::Root}};
        case SectionKind::Verse:
            return {{0, 1.4, B::Root},
                    {1.5, 0.45, B::Root},
                    {2, 0.9, B::Fifth},
                    {3, 0.45, B::Octave},
                    {3.5, 0.45, B::Approach}};
        case SectionKind::Chorus:
            return {{0, 0.45, B::Root},   {0.5, 0.45, B::Root},    {1, 0.45, B::Octave},
                    {1.5, 0.45, B::Root}, {2, 0.45, B::Fifth},     {2.5, 0.45, B::Fifth},
                    {3, 0.45, B::Octave}, {3.5, 0.45, B::Approach}};
        case SectionKind::Bridge: return {{0, 2.9, B::Root}, {3, 0.9, B::Fifth}};
        case SectionKind::Outro: return {{0, 3.8, B::Root}};
    }
    return {};
}

// Folds a degree into the span from 5 semitones below the bass tonic to 7 above. With the tonic at
// 43 that is 38..50, so a 52 comes down to 40. The span is wider than an octave, so the second
// loop can't push a note back over the top.
int BassMidi(const Registers& reg, int degree) {
    int midi = DegreeToMidi(reg.bass, degree);
    while (midi > reg.bass + 7) midi -= 12;
    while (midi < reg.bass - 5) midi += 12;
    return midi;
}

void WriteBassBar(Score& s, const Registers& reg, SectionKind kind, double barBeat, int root,
                  int nextRoot) {
    for (const BassStep& step : BassPattern(kind)) {
        int midi = BassMidi(reg, root);
        switch (step.tone) {
            case BassDegree::Root: break;
            case BassDegree::Fifth: midi = BassMidi(reg, root + 4); break;
            // Added after folding, so this note may rise above the span BassMidi keeps.
            case BassDegree::Octave: midi += 12; break;
            // Moving from degree 0 to degree 5, for example, plays degree 4.
            case BassDegree::Approach:
                // A scale step into the next chord; the fifth when the chord does not change.
                midi = nextRoot == root ? BassMidi(reg, root + 4) : BassMidi(reg, nextRoot - 1);
                break;
        }
        const float accent = step.beat == 0.0 ? 1.0f : 0.8f;
        s.bass.push_back({barBeat + step.beat, step.beats, midi, accent});
    }
}

// --- keys ---------------------------------------------------------------------------------------

void WriteKeysBar(Score& s, const Registers& reg, SectionKind kind, double barBeat, int root,
                  Rng& rng) {
    // The lead's tonic only names the pitches here; the window starting at `reg.keys` decides the
    // octave.
    const std::array<int, 4> v = Voice(reg.lead, root, reg.keys);
    // The numbers index the voices of `v`, low to high, with 3 the doubled lowest tone. Each table
    // needs at least `count` entries, and `count * slot` must come to the 4 beats of a bar.
    static const int kIntro[] = {0, 1, 2, 3, 2, 1, 2, 1};
    static const int kVerse[] = {0, 2, 1, 2, 3, 2, 1, 2};
    static const int kChorus[] = {0, 1, 2, 3, 0, 1, 2, 3};
    static const int kSlow[] = {0, 1, 2, 3};
    const int* pattern = kVerse;
    int count = 8;
    // Notes are held longer than their slot, so each rings 0.25 beats into the next one; in the
    // slow pattern the overlap is a full beat.
    double slot = 0.5, hold = 0.75;
    float level = 0.8f;
    switch (kind) {
        case SectionKind::Intro:
            pattern = kIntro;
            level = 0.7f;
            break;
        case SectionKind::Verse: break;
        case SectionKind::Chorus:
            pattern = kChorus;
            level = 0.9f;
            break;
        case SectionKind::Bridge:
        case SectionKind::Outro:
            pattern = kSlow;
            count = 4;
            slot = 1.0;
            hold = 2.0;
            level = 0.75f;
            break;
    }
    for (int i = 0; i < count; ++i) {
        // Slots of 0.5 and 1.0 are exact in binary, so this comparison is reliable: eighths
        // between the beats are softened, while every note of the slow pattern gets full weight.
        const float accent = (i * slot == std::floor(i * slot)) ? 1.0f : 0.8f;
        s.keys.push_back({barBeat + i * slot, hold, v[static_cast<size_t>(pattern[i])],
                          level * accent * rng.Range(0.92f, 1.0f)});
    }
}

// --- pad ----------------------------------------------------------------------------------------

void WritePadBar(Score& s, const Registers& reg, SectionKind kind, double barBeat, int root) {
    float level = 0.6f;
    switch (kind) {
        case SectionKind::Intro:
        case SectionKind::Bridge:
        case SectionKind::Outro: level = 1.0f; break;
        case SectionKind::Verse: level = 0.6f; break;
        case SectionKind::Chorus: level = 0.45f; break;
    }
    // The fourth voice is left out as it only doubles the lowest. Stopping at 3.9 beats leaves a
    // small gap before the next bar's chord.
    const std::array<int, 4> v = Voice(reg.lead, root, reg.pad);
    for (int k = 0; k < 3; ++k) s.pad.push_back({barBeat, 3.9, v[static_cast<size_t>(k)], level});
}

// --- drums --------------------------------------------------------------------------------------

void Hit(Score& s, double beat, Drum drum, float velocity) {
    s.drums.push_back({beat, drum, velocity});
}

void WriteDrumBar(Score& s, SectionKind kind, double barBeat, int barInSection, int sectionBars,
                  Rng& rng) {
    const bool lastBar = barInSection == sectionBars - 1;
    // Sung sections end with a snare fill on beat 3 of their last bar. The regular hats stop
    // there, and the verse and chorus patterns drop their own hits from that beat on.
    const bool fill = lastBar && kind != SectionKind::Intro && kind != SectionKind::Outro;
    const double fillFrom = fill ? 3.0 : 4.0;
    auto hats = [&](double every, float on, float off, bool openAtEnd) {
        // With a step of 0.5 a normal bar gets eight hats and a fill bar six, the last at 2.5. The
        // small margin keeps rounding from letting a hit through at the limit itself.
        for (double b = 0.0; b < fillFrom - 1e-9; b += every) {
            const bool offBeat = b != std::floor(b);
            if (openAtEnd && b == 3.5) {
                Hit(s, barBeat + b, Drum::OpenHat, 0.6f);
            } else {
                Hit(s, barBeat + b, Drum::Hat, (offBeat ? off : on) * rng.Range(0.85f, 1.0f));
            }
        }
    };
    switch (kind) {
        case SectionKind::Intro:
            // The first bar of a longer intro has no hats; a one-bar intro gets them at once, as
            // it has no later bar to bring them in.
            if (barInSection > 0 || sectionBars == 1) {
                for (double b = 0.5; b < 4.0; b += 1.0)
                    Hit(s, barBeat + b, Drum::Hat, 0.45f * rng.Range(0.85f, 1.0f));
            }
            if (lastBar) Hit(s, barBeat, Drum::Kick, 0.7f);
            break;
        case SectionKind::Verse:
            Hit(s, barBeat, Drum::Kick, 1.0f);
            Hit(s, barBeat + 2.0, Drum::Kick, 0.85f);
            // In a fill bar the `&&` skips the random draw as well as the kick, so reordering the
            // test would shift every later draw of the section.
            if (!fill && rng.Chance(0.3f)) Hit(s, barBeat + 3.5, Drum::Kick, 0.6f);
            Hit(s, barBeat + 1.0, Drum::Snare, 0.6f);
            if (!fill) Hit(s, barBeat + 3.0, Drum::Snare, 0.6f);
            hats(0.5, 0.35f, 0.55f, false);
            break;
        case SectionKind::Chorus:
            Hit(s, barBeat, Drum::Kick, 1.0f);
            Hit(s, barBeat + 1.5, Drum::Kick, 0.6f);
            Hit(s, barBeat + 2.0, Drum::Kick, 0.9f);
            if (!fill && rng.Chance(0.35f)) Hit(s, barBeat + 2.5, Drum::Kick, 0.55f);
            Hit(s, barBeat + 1.0, Drum::Snare, 0.75f);
            if (!fill) Hit(s, barBeat + 3.0, Drum::Snare, 0.75f);
            // Bars count from 0, so the open hat closes every second bar, unless the fill takes
            // its place.
            hats(0.5, 0.4f, 0.6f, barInSection % 2 == 1 && !fill);
            break;
        case SectionKind::Bridge:
            Hit(s, barBeat, Drum::Kick, 0.9f);
            // Beat 2.5 comes before the fill starts, so no test for `fill` is needed.
            if (rng.Chance(0.5f)) Hit(s, barBeat + 2.5, Drum::Kick, 0.5f);
            Hit(s, barBeat + 2.0, Drum::Snare, 0.6f);
            hats(1.0, 0.4f, 0.4f, false);
            break;
        case SectionKind::Outro:
            Hit(s, barBeat, Drum::Kick, 0.8f);
            for (double b = 0.5; b < 4.0; b += 1.0) Hit(s, barBeat + b, Drum::Hat, 0.35f);
            break;
    }
    if (fill) {
        const float rise[] = {0.35f, 0.45f, 0.55f, 0.7f};
        // Four sixteenths at 3.0, 3.25, 3.5 and 3.75, each louder than the last, lead into the
        // next section.
        for (int k = 0; k < 4; ++k) Hit(s, barBeat + 3.0 + 0.25 * k, Drum::Snare, rise[k]);
    }
}

// --- final chord --------------------------------------------------------------------------------

void WriteFinalChord(Score& s, const Registers& reg, double beat) {
    // Keeps `chordRoots` at one entry per bar, the closing bar included.
    s.chordRoots.push_back(0);
    // A rolled chord on the keys; the pad holds on through the fade-out that ends the track.
    const std::array<int, 4> keys = Voice(reg.lead, 0, reg.keys);
    for (int k = 0; k < 4; ++k)
        s.keys.push_back({beat + 0.08 * k, 5.0, keys[static_cast<size_t>(k)], 0.8f});
    const std::array<int, 4> pad = Voice(reg.lead, 0, reg.pad);
    for (int k = 0; k < 3; ++k) s.pad.push_back({beat, 12.0, pad[static_cast<size_t>(k)], 1.0f});
    s.bass.push_back({beat, 5.0, BassMidi(reg, 0), 1.0f});
    // The lead comes home to the tonic nearest its last note.
    int tonic = reg.lead;
    // Past 6 semitones the upper octave is closer: with the tonic at 67, a last note of 74
    // resolves to 79, but 73 goes down to 67. A song with no lead notes gets the plain tonic.
    if (!s.lead.empty() && s.lead.back().midi - reg.lead > 6) tonic += 12;
    s.lead.push_back({beat, 4.5, tonic, 0.85f});
    Hit(s, beat, Drum::Kick, 0.8f);
}

}  // namespace

// `bars` must not be negative, since it is cast to a vector size. A plan with no sections still
// yields the final chord.
Score Compose(const SongPlan& plan) {
    Score s;
    s.bpm = plan.bpm;
    s.tonicMidi = plan.tonicMidi;
    const Registers reg = RegistersFor(plan.tonicMidi);
    std::map<int, Theme> themes;
    double beat = 0.0;
    for (size_t index = 0; index < plan.sections.size(); ++index) {
        const SectionPlan& section = plan.sections[index];
        // Each section draws from its own stream, so changing one section leaves the others alone.
        Rng rng(plan.seed * 1000003ull + index * 7919ull + 17ull);
        std::vector<int> chords(static_cast<size_t>(section.bars));
        for (int b = 0; b < section.bars; ++b)
            chords[static_cast<size_t>(b)] = section.progression[static_cast<size_t>(b % 4)];
        s.chordRoots.insert(s.chordRoots.end(), chords.begin(), chords.end());

        const bool sung = section.kind == SectionKind::Verse ||
                          section.kind == SectionKind::Chorus ||
                          section.kind == SectionKind::Bridge;
        if (sung) {
            const LeadRange range = LeadRangeFor(section.kind);
            auto found = themes.find(section.theme);
            if (found == themes.end()) {
                // Seeded by theme number and not by section, so a theme's random stream does not
                // depend on where it first appears. The first section to use it still fixes its
                // density and choice of starts, even if a later one is of another kind.
                Rng themeRng(plan.seed * 31ull + static_cast<uint64_t>(section.theme) * 104729ull);
                const int start = range.starts[static_cast<size_t>(themeRng.Below(2))];
                found =
                    themes.emplace(section.theme, MakeTheme(themeRng, range.density, start)).first;
            }
            // Phrases span up to 8 bars: a 12-bar section is written as 8 and then 4. The context
            // points into `chords`, which lives only for this pass of the section loop.
            for (int b = 0; b < section.bars; b += 8) {
                PhraseContext context{reg.lead,          beat + 4.0 * b,
                                      chords.data() + b, std::min(8, section.bars - b),
                                      section.variation, range.lo,
                                      range.hi};
                WritePhrase(found->second, context, rng, s.lead);
            }
        }
        for (int b = 0; b < section.bars; ++b) {
            const double barBeat = beat + 4.0 * b;
            const int root = chords[static_cast<size_t>(b)];
            // Stays 0 in the song's last bar, because the tonic chord from WriteFinalChord
            // follows; the bass approach then leads into it.
            int nextRoot = 0;
            if (b + 1 < section.bars) {
                nextRoot = chords[static_cast<size_t>(b + 1)];
            } else if (index + 1 < plan.sections.size()) {
                nextRoot = plan.sections[index + 1].progression[0];
            }
            WriteBassBar(s, reg, section.kind, barBeat, root, nextRoot);
            WriteKeysBar(s, reg, section.kind, barBeat, root, rng);
            WritePadBar(s, reg, section.kind, barBeat, root);
            WriteDrumBar(s, section.kind, barBeat, b, section.bars, rng);
        }
        beat += 4.0 * section.bars;
    }
    WriteFinalChord(s, reg, beat);
    return s;
}

}  // namespace soundgen
