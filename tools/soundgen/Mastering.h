// SPDX-License-Identifier: MIT
// The last step of every clip: edge fades so nothing clicks, a level the game wants and rounding
// to 16-bit PCM. Effects are matched by loudness (what the ear compares), not by peak: a short
// tick and a long tone with the same peak differ by 10 dB or more to a listener. Music is set by
// its peak, low enough that effects sit on top. Effects.cpp and Music.cpp hand their float buffers (nominally -1..1) to Master().
#pragma once

#include <limits>
#include <vector>

#include "tools/soundgen/Wav.h"

namespace soundgen {

struct MasterSettings {
    float peakDbfs = -3.0f;    // target peak, dB relative to full scale (when no loudness is set)
    float fadeInSec = 0.001f;  // raised-cosine fade at the start, seconds
    float fadeOutSec = 0.01f;  // raised-cosine fade at the end, seconds
    // Target short-term loudness (see ShortTermLoudness), usually -14 to -20; NaN: set the peak.
    // The peak stays at or under kLoudnessPeakCeilingDbfs whatever the target asks.
    float loudness = std::numeric_limits<float>::quiet_NaN();
};

// Highest peak loudness matching may raise a clip to, dBFS.
constexpr float kLoudnessPeakCeilingDbfs = -1.0f;

// Largest absolute sample.
float Peak(const std::vector<float>& samples);

// Shapes the first and last samples with half-cosine ramps from and to exact zero.
void ApplyEdgeFades(std::vector<float>& samples, float sampleRate, float fadeInSec,
                    float fadeOutSec);

// Scales so that the peak sits at `peakDbfs`. A silent buffer is left as it is.
void NormalisePeak(std::vector<float>& samples, float peakDbfs);

// Loudness of the loudest 400 ms of the clip, in LUFS: the signal is K-weighted (the ear's
// frequency response, as in ITU-R BS.1770) and its mean square taken over a sliding 400 ms window;
// a clip shorter than the window counts as padded with silence. -inf for silence.
double ShortTermLoudness(const std::vector<float>& samples, int sampleRate);

// Scales to the target loudness, but never lifts the peak above `peakCeilingDbfs`.
void NormaliseLoudness(std::vector<float>& samples, int sampleRate, float loudness,
                       float peakCeilingDbfs);

// Rounds -1..1 floats to 16-bit samples (values beyond full scale are held at it).
PcmBuffer ToPcm(const std::vector<float>& samples, int sampleRate, int channels);

// Fades, normalises and converts one mono clip.
PcmBuffer Master(std::vector<float> mono, int sampleRate, const MasterSettings& settings);

}  // namespace soundgen
