// SPDX-License-Identifier: MIT
// The comb and all-pass network of the reverb.
#include "tools/soundgen/Reverb.h"

#include <array>
#include <cstddef>

namespace soundgen {
namespace {

// Runs every input sample through four parallel combs, then sends their sum through two all-passes
// in series. Each stage owns a ring buffer and reads the slot under its cursor before overwriting
// it, so the buffer's length is the delay.
class Comb {
public:
    Comb(size_t length, float feedback, float damping)
        : buffer_(length, 0.0f), feedback_(feedback), damping_(damping) {}
    float Process(float x) {
        const float y = buffer_[pos_];
        // A one-pole low-pass inside the loop: highs lose more than lows on every trip round.
        store_ = y * (1.0f - damping_) + store_ * damping_;
        // Feedback must stay below 1 or the echoes never die away. At 0.8 with damping 0.35, a
        // unit impulse is first written back as 0.65 * 0.8 = 0.52.
        buffer_[pos_] = x + store_ * feedback_;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
    float feedback_, damping_, store_ = 0.0f;
};

class AllPass {
public:
    explicit AllPass(size_t length) : buffer_(length, 0.0f) {}
    float Process(float x) {
        const float delayed = buffer_[pos_];
        buffer_[pos_] = x + delayed * 0.5f;
        if (++pos_ == buffer_.size()) pos_ = 0;
        // A unit impulse gives -1 at once, then 1, 0.5, 0.25 at successive delays.
        return delayed - x;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<float> Reverberate(const std::vector<float>& input, float sampleRate,
                               const ReverbSettings& settings) {
    // Mutually prime lengths (tuned at 44.1 kHz) so the combs' echoes do not line up.
    const float scale = sampleRate / 44100.0f;
    // The added 1 keeps buffers non-empty, which Process relies on; at 16000 Hz, 1116 becomes 405.
    auto len = [scale](int samples) {
        return static_cast<size_t>(static_cast<float>(samples) * scale) + 1;
    };
    std::array<Comb, 4> combs = {Comb(len(1116), settings.roomSize, settings.damping),
                                 Comb(len(1188), settings.roomSize, settings.damping),
                                 Comb(len(1277), settings.roomSize, settings.damping),
                                 Comb(len(1356), settings.roomSize, settings.damping)};
    std::array<AllPass, 2> allPasses = {AllPass(len(556)), AllPass(len(441))};
    // Ringing past the input's end is cut, so callers must include trailing silence.
    std::vector<float> out(input.size(), 0.0f);
    for (size_t i = 0; i < input.size(); ++i) {
        const float x = input[i] * 0.25f;
        float y =
            combs[0].Process(x) + combs[1].Process(x) + combs[2].Process(x) + combs[3].Process(x);
        y = allPasses[0].Process(y);
        y = allPasses[1].Process(y);
        out[i] = y;
    }
    return out;
}

}  // namespace soundgen
