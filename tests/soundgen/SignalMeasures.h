// SPDX-License-Identifier: MIT
// Numbers a listener would notice, measured on 16-bit clips: loudness, clipping, clicks at the
// edges, pitch by zero crossings, the loudness envelope and its onsets. Shared by the soundgen tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/soundgen/Wav.h"

namespace soundgen::test {

// Mono view of a clip: stereo frames are averaged. Values in -1..1.
std::vector<float> ToMono(const PcmBuffer& pcm);

// RMS in dB relative to full scale over [begin, end) (the whole clip by default).
double RmsDbfs(const std::vector<float>& x, size_t begin = 0, size_t end = SIZE_MAX);
double PeakDbfs(const std::vector<float>& x);

// The longest run of consecutive samples at full scale (|s| >= 32767): clipping shows as runs.
size_t LongestFullScaleRun(const PcmBuffer& pcm);

// Largest |sample| among the first and among the last `count` samples, as a fraction of full scale.
double EdgeLevel(const std::vector<float>& x, size_t count, bool atEnd);

// Zero crossings per second / 2 over [beginSec, endSec): the frequency of a dominant tone.
double ZeroCrossingHz(const std::vector<float>& x, int sampleRate, double beginSec, double endSec);

// RMS of consecutive windows of `windowSec`, linear (not dB).
std::vector<double> Envelope(const std::vector<float>& x, int sampleRate, double windowSec);

// Times (s) at which the envelope jumps by at least `ratio` over its value `lookback` windows
// before and reaches at least `floor` of its maximum: the hits of a bouncing ball.
std::vector<double> Onsets(const std::vector<double>& envelope, double windowSec, double ratio,
                           double floor, size_t lookback = 2);

// Normalised correlation of two signals over the shorter length, -1..1.
double Correlation(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace soundgen::test
