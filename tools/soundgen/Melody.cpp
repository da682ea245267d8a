// SPDX-License-Identifier: MIT
// Theme generation and fitting a theme to a phrase's chords.
#include "tools/soundgen/Melody.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/MusicTheory.h"

namespace soundgen {
namespace {

// Contour steps drawn in the first half of a unit (rising) and the second (falling): a small arc.
constexpr int kRising[] = {1, 1, 2, -1, 1, 0, 3, -2, 2, -1};
constexpr int kFalling[] = {-1, -1, -2, 1, -1, 0, -3, 2, -2, 1};

int DrawStep(Rng& rng, bool rising) {
    const int i = rng.Below(10);
    return rising ? kRising[i] : kFalling[i];
}

int Reflect(int degree, int lo, int hi) {
    if (degree > hi) degree = hi - (degree - hi);
    if (degree < lo) degree = lo + (lo - degree);
    return std::clamp(degree, lo, hi);
}

bool IsStrongBeat(double beatInBar) {
    return std::fabs(beatInBar) < 1e-6 || std::fabs(beatInBar - 2.0) < 1e-6;
}

// The nearest degree to `target` that fits: a chord tone on strong beats, pentatonic elsewhere.
// Searches first in the direction the melody is moving, and avoids repeating `previous` when the
// contour asked for a step.
int Fit(int target, int previous, int step, bool strong, int chordRoot, int lo, int hi) {
    const int dir = step < 0 ? -1 : 1;
    for (int distance = 0; distance <= 4; ++distance) {
        for (int sign : {dir, -dir}) {
            const int d = target + sign * distance;
            if (d < lo || d > hi) continue;
            if (step != 0 && d == previous) continue;
            const bool fits = strong ? IsChordTone(d, chordRoot) : IsPentatonic(d);
            if (fits) return d;
            if (distance == 0) break;
        }
    }
    return std::clamp(target, lo, hi);
}

// The note a phrase comes to rest on: the tonic over the tonic chord, else the chord tone nearest
// the melody (the root when it is as near).
int CadenceDegree(int previous, int chordRoot, int lo, int hi) {
    int best = std::clamp(previous, lo, hi);
    int bestScore = 1000;
    for (int d = lo; d <= hi; ++d) {
        if (!IsChordTone(d, chordRoot)) continue;
        int score = 4 * std::abs(d - previous);
        if (DegreeClass(d) != DegreeClass(chordRoot)) score += 3;
        if (score < bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

bool OnBeat(double beat) { return std::fabs(beat - std::round(beat)) < 1e-6; }

// Ornaments for a returning theme: some quarter notes become two eighths (the second a neighbour),
// some pairs of eighths on a beat become one quarter, and now and then a step is redrawn.
std::vector<ThemeNote> Ornament(const std::vector<ThemeNote>& notes, Rng& rng, int variation) {
    if (variation == 0) return notes;
    const float chance = variation == 1 ? 0.3f : 0.45f;
    std::vector<ThemeNote> out;
    for (size_t i = 0; i < notes.size(); ++i) {
        const ThemeNote& n = notes[i];
        const bool quarter = std::fabs(n.beats - 1.0) < 1e-6 && OnBeat(n.beat);
        const bool eighthPair = i + 1 < notes.size() && std::fabs(n.beats - 0.5) < 1e-6 &&
                                OnBeat(n.beat) &&
                                std::fabs(notes[i + 1].beat - n.beat - 0.5) < 1e-6 &&
                                std::fabs(notes[i + 1].beats - 0.5) < 1e-6;
        if (quarter && rng.Chance(chance)) {
            out.push_back({n.beat, 0.5, n.step});
            out.push_back({n.beat + 0.5, 0.5, rng.Chance(0.5f) ? 1 : -1});
        } else if (eighthPair && rng.Chance(chance * 0.7f)) {
            out.push_back({n.beat, 1.0, n.step + notes[i + 1].step});
            ++i;
        } else {
            ThemeNote copy = n;
            if (i > 0 && rng.Chance(chance * 0.3f)) copy.step = DrawStep(rng, n.beat < 4.0);
            out.push_back(copy);
        }
    }
    return out;
}

}  // namespace

Theme MakeTheme(Rng& rng, float density, int startDegree) {
    Theme theme;
    theme.startDegree = startDegree;
    const bool breath = rng.Chance(0.75f);  // end the unit on a held note, then breathe
    auto add = [&](double beat, double beats) {
        const int step = theme.notes.empty() ? 0 : DrawStep(rng, beat < 4.0);
        theme.notes.push_back({beat, beats, step});
    };
    int b = 0;
    while (b < 8) {
        if (breath && b == 6) {
            add(6.0, 1.5);
            break;
        }
        const int room = (breath ? 6 : 8) - b;
        const float half = (b % 2 == 0 && room >= 2) ? 0.05f + 0.3f * (1.0f - density) : 0.0f;
        const float dotted = (b % 2 == 0 && room >= 2) ? 0.1f : 0.0f;
        const float quarter = 0.45f - 0.2f * density;
        const float eighths = 0.2f + 0.45f * density;
        const float pickup = 0.1f;
        float r = rng.Unit() * (half + dotted + quarter + eighths + pickup);
        if ((r -= half) < 0.0f) {
            add(b, 2.0);
            b += 2;
        } else if ((r -= dotted) < 0.0f) {
            add(b, 1.5);
            add(b + 1.5, 0.5);
            b += 2;
        } else if ((r -= quarter) < 0.0f) {
            add(b, 1.0);
            b += 1;
        } else if ((r -= eighths) < 0.0f) {
            add(b, 0.5);
            add(b + 0.5, 0.5);
            b += 1;
        } else {
            add(b + 0.5, 0.5);  // a rest on the beat, then a pickup
            b += 1;
        }
    }
    return theme;
}

void WritePhrase(const Theme& theme, const PhraseContext& context, Rng& rng,
                 std::vector<Note>& out) {
    const int units = context.bars / 2;
    const int lo = context.lowestDegree, hi = context.highestDegree;
    int previous = theme.startDegree;
    for (int u = 0; u < units; ++u) {
        const bool cadence = u == units - 1;
        std::vector<ThemeNote> notes = Ornament(theme.notes, rng, context.variation);
        int start = theme.startDegree;
        if (u == 1 && !cadence) {
            // The answer: same rhythm, a new ending.
            for (size_t i = notes.size() >= 2 ? notes.size() - 2 : 0; i < notes.size(); ++i) {
                notes[i].step = DrawStep(rng, context.variation % 2 == 1);
            }
        }
        if (u == 2 && !cadence) {
            // The return moves the theme a third, up unless that leaves the range (or on the first
            // variation, which goes the other way for contrast).
            const bool up = (context.variation != 1 && start + 2 <= hi) || start - 2 < lo;
            start += up ? 2 : -2;
        }
        if (cadence) {
            // The theme's first bar, then a long note to rest on.
            std::erase_if(notes, [](const ThemeNote& n) { return n.beat >= 4.0; });
            notes.push_back({4.0, 3.0, 0});
        }
        for (size_t i = 0; i < notes.size(); ++i) {
            const ThemeNote& n = notes[i];
            const int bar = std::min(context.bars - 1, 2 * u + static_cast<int>(n.beat / 4.0));
            const int chord = context.chordRoots[bar];
            const double inBar = n.beat - 4.0 * std::floor(n.beat / 4.0);
            int degree;
            if (cadence && i + 1 == notes.size()) {
                degree = CadenceDegree(previous, chord, lo, hi);
            } else if (i == 0) {
                degree =
                    Fit(Reflect(start, lo, hi), previous, 0, IsStrongBeat(inBar), chord, lo, hi);
            } else {
                degree = Fit(Reflect(previous + n.step, lo, hi), previous, n.step,
                             IsStrongBeat(inBar), chord, lo, hi);
            }
            previous = degree;
            Note note;
            note.beat = context.startBeat + 8.0 * u + n.beat;
            note.beats = n.beats * (cadence && i + 1 == notes.size() ? 1.0 : 0.9);
            note.midi = DegreeToMidi(context.tonicMidi, degree);
            note.velocity = (IsStrongBeat(inBar) ? 0.9f : 0.76f) + rng.Range(-0.06f, 0.06f);
            out.push_back(note);
        }
    }
}

}  // namespace soundgen
