// SPDX-License-Identifier: MIT
// Plain loops over the samples; the clips are short enough that nothing here needs to be clever.
#include "tests/soundgen/SignalMeasures.h"

#include <algorithm>
#include <cmath>

namespace soundgen::test {

// Reduces clips to single numbers or short lists that tests can hold against limits. ToMono
// prepares the input for the float measures: it averages a frame's channels and divides by 32768,
// so -32768 becomes exactly -1 and 32767 falls just short of 1; the channel count must not be 0.
// LongestFullScaleRun works on the raw integers instead. Onsets reads the list made by Envelope,
// so both must be given the same windowSec.
std::vector<float> ToMono(const PcmBuffer& pcm) {
    std::vector<float> out(pcm.Frames());
    const size_t channels = static_cast<size_t>(pcm.channels);
    for (size_t f = 0; f < out.size(); ++f) {
        float sum = 0.0f;
        for (size_t c = 0; c < channels; ++c)
            sum += static_cast<float>(pcm.samples[f * channels + c]);
        out[f] = sum / static_cast<float>(channels) / 32768.0f;
    }
    return out;
}

double RmsDbfs(const std::vector<float>& x, size_t begin, size_t end) {
    end = std::min(end, x.size());
    if (begin >= end) return -200.0;
    double energy = 0.0;
    for (size_t i = begin; i < end; ++i) energy += static_cast<double>(x[i]) * x[i];
    // The 1e-20 keeps log10 finite: silence reads -200 dB, the same as an empty range.
    return 10.0 * std::log10(energy / static_cast<double>(end - begin) + 1e-20);
}

double PeakDbfs(const std::vector<float>& x) {
    double peak = 0.0;
    for (float v : x) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return 20.0 * std::log10(peak + 1e-20);
}

size_t LongestFullScaleRun(const PcmBuffer& pcm) {
    size_t longest = 0, run = 0;
    for (int16_t s : pcm.samples) {
        // The sign is ignored, so 32767 followed by -32768 counts as a run of 2.
        run = (s >= 32767 || s <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double EdgeLevel(const std::vector<float>& x, size_t count, bool atEnd) {
    double level = 0.0;
    // Keeps the index counted from the end from wrapping below 0; an empty clip reads 0.
    count = std::min(count, x.size());
    for (size_t i = 0; i < count; ++i) {
        const float v = atEnd ? x[x.size() - 1 - i] : x[i];
        level = std::max(level, static_cast<double>(std::fabs(v)));
    }
    return level;
}

double ZeroCrossingHz(const std::vector<float>& x, int sampleRate, double beginSec, double endSec) {
    const size_t begin = static_cast<size_t>(beginSec * sampleRate);
    const size_t end = std::min(x.size(), static_cast<size_t>(endSec * sampleRate));
    if (end <= begin + 1) return 0.0;
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        // Zero counts as positive, so silence has no crossings and -0.1, 0, 0.1 has one.
        if ((x[i] >= 0.0f) != (x[i - 1] >= 0.0f)) ++crossings;
    }
    // A tone crosses zero twice per cycle: 100 crossings in 0.05 s make 1000 Hz.
    return 0.5 * crossings * sampleRate / static_cast<double>(end - begin);
}

std::vector<double> Envelope(const std::vector<float>& x, int sampleRate, double windowSec) {
    // A window of 0 samples would leave the loop below stuck at i = 0.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSec * sampleRate));
    std::vector<double> env;
    // A tail shorter than a window is dropped: 1000 samples in windows of 300 give 3 values.
    for (size_t i = 0; i + window <= x.size(); i += window) {
        double energy = 0.0;
        for (size_t j = i; j < i + window; ++j) energy += static_cast<double>(x[j]) * x[j];
        env.push_back(std::sqrt(energy / static_cast<double>(window)));
    }
    return env;
}

std::vector<double> Onsets(const std::vector<double>& envelope, double windowSec, double ratio,
                           double floor, size_t lookback) {
    std::vector<double> times;
    if (envelope.empty()) return times;
    const double top = *std::max_element(envelope.begin(), envelope.end());
    for (size_t i = 0; i < envelope.size(); ++i) {
        // The first windows have nothing far enough behind them and compare with silence, so a
        // clip that opens loud has an onset at 0.
        const double before = i >= lookback ? envelope[i - lookback] : 0.0;
        const bool rising = envelope[i] >= ratio * before && envelope[i] >= floor * top;
        // More than three windows must separate two onsets, so a rise spread over several counts
        // once. With lookback 2, ratio 1.6 and floor 0.15, the envelope 1.0, 0.5, 0.2, 0.4, 0.6
        // gives onsets at windows 0 and 4; window 1 also rises but comes too soon.
        const bool fresh =
            times.empty() || static_cast<double>(i) * windowSec - times.back() > 3 * windowSec;
        if (rising && fresh) times.push_back(static_cast<double>(i) * windowSec);
    }
    return times;
}

double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    // Dividing by both energies cancels the clips' volumes; a silent clip gives 0 instead of a
    // division by zero.
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace soundgen::test
