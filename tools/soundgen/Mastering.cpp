// Fades, normalisation and PCM rounding.
#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void ApplyEdgeFades(std::vector<float>& samples, float sampleRate, float fadeInSec, float fadeOutSec) {
    const size_t n = samples.size();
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
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDbfs / 20.0f) / peak;
    for (float& s : samples) s *= gain;
}

PcmBuffer ToPcm(const std::vector<float>& samples, int sampleRate, int channels) {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    pcm.samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        pcm.samples[i] = static_cast<int16_t>(std::floor(v + 0.5f));  // round half up, same everywhere
    }
    return pcm;
}

PcmBuffer Master(std::vector<float> mono, int sampleRate, const MasterSettings& settings) {
    ApplyEdgeFades(mono, static_cast<float>(sampleRate), settings.fadeInSec, settings.fadeOutSec);
    NormalisePeak(mono, settings.peakDbfs);
    return ToPcm(mono, sampleRate, 1);
}

}  // namespace soundgen
