// The last step of every clip: edge fades so nothing clicks, peak normalisation to the level the
// game wants (effects near -3 dBFS, music near -9 dBFS so effects sit on top) and rounding to
// 16-bit PCM. Effects.cpp and Music.cpp hand their float buffers (nominally -1..1) to Master().
#pragma once

#include <vector>

#include "tools/soundgen/Wav.h"

namespace soundgen {

struct MasterSettings {
    float peakDbfs = -3.0f;    // target peak, dB relative to full scale
    float fadeInSec = 0.001f;  // raised-cosine fade at the start, seconds
    float fadeOutSec = 0.01f;  // raised-cosine fade at the end, seconds
};

// Largest absolute sample.
float Peak(const std::vector<float>& samples);

// Shapes the first and last samples with half-cosine ramps from and to exact zero.
void ApplyEdgeFades(std::vector<float>& samples, float sampleRate, float fadeInSec, float fadeOutSec);

// Scales so that the peak sits at `peakDbfs`. A silent buffer is left as it is.
void NormalisePeak(std::vector<float>& samples, float peakDbfs);

// Rounds -1..1 floats to 16-bit samples (values beyond full scale are held at it).
PcmBuffer ToPcm(const std::vector<float>& samples, int sampleRate, int channels);

// Fades, normalises and converts one mono clip.
PcmBuffer Master(std::vector<float> mono, int sampleRate, const MasterSettings& settings);

}  // namespace soundgen
