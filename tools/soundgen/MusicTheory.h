// SPDX-License-Identifier: MIT
// Scales and chords in scale-degree form. The composer thinks in degrees of the major scale
// (0 = tonic, 7 = the tonic an octave up, negative below) so that every note it writes is in key;
// only here do degrees become MIDI note numbers.
#pragma once

#include <array>

namespace soundgen {

// Semitones of the major scale above the tonic.
inline constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};

// Degree modulo 7, never negative.
constexpr int DegreeClass(int degree) { return ((degree % 7) + 7) % 7; }

// MIDI note of `degree` in the major key whose tonic is `tonicMidi`.
constexpr int DegreeToMidi(int tonicMidi, int degree) {
    const int octave = (degree >= 0 ? degree : degree - 6) / 7;
    return tonicMidi + 12 * octave + kMajorScale[static_cast<size_t>(DegreeClass(degree))];
}

// Whether `degree` belongs to the triad built on scale degree `chordRoot` (root, third, fifth).
constexpr bool IsChordTone(int degree, int chordRoot) {
    const int d = DegreeClass(degree - chordRoot);
    return d == 0 || d == 2 || d == 4;
}

// The major pentatonic (degrees 1 2 3 5 6): no fourth or seventh, so it never clashes.
constexpr bool IsPentatonic(int degree) {
    const int d = DegreeClass(degree);
    return d != 3 && d != 6;
}

// Whether a MIDI note's pitch class is in the major key of `tonicMidi`.
constexpr bool InMajorKey(int midi, int tonicMidi) {
    const int pc = (((midi - tonicMidi) % 12) + 12) % 12;
    for (int s : kMajorScale) {
        if (s == pc) return true;
    }
    return false;
}

}  // namespace soundgen
