// SPDX-License-Identifier: MIT
// Fades, normalisation and PCM rounding.
#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace soundgen {

// Turns a finished float buffer into 16-bit PCM. Master() is the path through it: the edges are
// faded, one gain is worked out for the whole clip from its peak or its measured loudness, and the
// result is rounded to integers. Fading comes before measuring, so the gain fits the signal that
// is actually written, and scaling afterwards leaves the zeros at the edges at zero. The loudness
// measurement filters a double-precision copy, so its weighting never reaches the output.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void ApplyEdgeFades(std::vector<float>& samples, float sampleRate, float fadeInSec,
                    float fadeOutSec) {
    const size_t n = samples.size();
    // Both fade lengths are clipped to the clip, so a very short one may have overlapping fades
    // that multiply. At 44100 Hz a 0.001 s fade is 44 samples; a length that truncates to 0 skips
    // its loop and leaves that edge as it was.
    const size_t in = std::min(n, static_cast<size_t>(fadeInSec * sampleRate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOutSec * sampleRate));
    // The first sample and the last sample become exactly zero.
    for (size_t i = 0; i < in; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(in);
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    }
    for (size_t i = 0; i < out; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out);
        samples[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    }
}

void NormalisePeak(std::vector<float>& samples, float peakDbfs) {
    const float peak = Peak(samples);
    // Without this return an empty or all-zero buffer would divide by zero below.
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDbfs / 20.0f) / peak;
    for (float& s : samples) s *= gain;
}

namespace {

// A biquad section in direct form I, coefficients normalised by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    // The delay state is local, so each run starts from silence and a section can be reused. a1
    // and a2 are subtracted here, which fixes the signs the designs below must return.
    std::vector<double> Run(const std::vector<double>& x) const {
        std::vector<double> y(x.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x[i];
            y2 = y1;
            y1 = y[i];
        }
        return y;
    }
};

// The two K-weighting stages of BS.1770 (a +4 dB shelf above about 1.7 kHz, then a high-pass at
// about 38 Hz), designed for any sample rate by the bilinear transform.
Biquad KShelf(double rate) {
    const double gainDb = 3.999843853973347, fc = 1681.974450955533, q = 0.7071752369554196;
    // The exponent is divided by 40, not 20, because a is the square root of the shelf's gain: low
    // frequencies pass at 1 and the top reaches a * a, about 1.26 * 1.26 = 1.58, or 4 dB.
    const double a = std::pow(10.0, gainDb / 40.0), w = 2 * std::numbers::pi * fc / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), r = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + r;
    return {a * ((a + 1) + (a - 1) * c + r) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - r) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - r) / a0};
}

Biquad KHighPass(double rate) {
    const double fc = 38.13547087602444, q = 0.5003270373238773;
    const double w = 2 * std::numbers::pi * fc / rate, alpha = std::sin(w) / (2 * q),
                 c = std::cos(w);
    const double a0 = 1 + alpha;
    // The three feed-forward terms sum to zero, so a constant offset adds nothing lasting to the
    // loudness.
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

double ShortTermLoudness(const std::vector<float>& samples, int sampleRate) {
    const double rate = static_cast<double>(sampleRate);
    std::vector<double> x(samples.begin(), samples.end());
    x = KHighPass(rate).Run(KShelf(rate).Run(x));
    const size_t window = static_cast<size_t>(0.4 * rate);
    // Running sum of squares over the window, the clip padded with silence on both sides.
    double sum = 0, loudest = 0;
    // Each step adds the newest sample and drops the one a full window older before comparing, so
    // the sum never spans more than the window. The extra steps past the end let the last samples
    // slide out.
    for (size_t i = 0; i < x.size() + window; ++i) {
        if (i < x.size()) sum += x[i] * x[i];
        if (i >= window && i - window < x.size()) sum -= x[i - window] * x[i - window];
        loudest = std::max(loudest, sum);
    }
    if (loudest <= 0) return -std::numeric_limits<double>::infinity();
    // Dividing by the full window even for shorter clips makes them read quieter: a steady 80 ms
    // sound fills a fifth of it and loses about 7 dB.
    return -0.691 + 10.0 * std::log10(loudest / static_cast<double>(window));
}

void NormaliseLoudness(std::vector<float>& samples, int sampleRate, float loudness,
                       float peakCeilingDbfs) {
    const double now = ShortTermLoudness(samples, sampleRate);
    const float peak = Peak(samples);
    if (!std::isfinite(now) || peak <= 0.0f) return;
    const double wanted = std::pow(10.0, (loudness - now) / 20.0);
    const double ceiling = std::pow(10.0, peakCeilingDbfs / 20.0) / peak;
    // The smaller gain wins, so a peaky clip can end below its target. From -24 to -16 asks for
    // 2.51, but a peak of 0.5 under a -1 dBFS ceiling allows 1.78, which stops near -19.
    const float gain = static_cast<float>(std::min(wanted, ceiling));
    for (float& s : samples) s *= gain;
}

PcmBuffer ToPcm(const std::vector<float>& samples, int sampleRate, int channels) {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    pcm.samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Scaling by 32767 on both sides keeps the range symmetric, so -32768 is never produced.
        const float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        pcm.samples[i] =
            static_cast<int16_t>(std::floor(v + 0.5f));  // round half up, same everywhere
    }
    return pcm;
}

PcmBuffer Master(std::vector<float> mono, int sampleRate, const MasterSettings& settings) {
    ApplyEdgeFades(mono, static_cast<float>(sampleRate), settings.fadeInSec, settings.fadeOutSec);
    // NaN marks "no loudness set" and compares unequal even to itself, hence isnan rather than ==.
    if (std::isnan(settings.loudness))
        NormalisePeak(mono, settings.peakDbfs);
    else
        NormaliseLoudness(mono, sampleRate, settings.loudness, kLoudnessPeakCeilingDbfs);
    return ToPcm(mono, sampleRate, 1);
}

}  // namespace soundgen
