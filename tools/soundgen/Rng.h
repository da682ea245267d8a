// SPDX-License-Identifier: MIT
// The seeded random source of the synthesiser: noise, melody choices and timing variation all draw
// from it. Its own small generator (splitmix64 seeding a xorshift64*), not <random>'s
// distributions, so that a seed gives the same clip on every standard library.
#pragma once

#include <cstdint>

namespace soundgen {

class Rng {
public:
    explicit Rng(uint64_t seed) {
        // splitmix64 spreads nearby seeds apart; xorshift state must never be 0.
        uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        state_ = (z ^ (z >> 31)) | 1ull;
    }

    uint32_t NextU32() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1): white noise.
    float Bipolar() { return Unit() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [0, n); 0 when n <= 0.
    int Below(int n) { return n > 0 ? static_cast<int>(NextU32() % static_cast<uint32_t>(n)) : 0; }
    bool Chance(float p) { return Unit() < p; }

private:
    uint64_t state_;
};

}  // namespace soundgen
