// SPDX-License-Identifier: MIT
// Random numbers: the run's seed (--seed, or the system's entropy, logged so that any run can be
// played again) and streams derived from it, one per purpose. A purpose draws only from its own
// stream, so how often one of them draws (the music, whose tracks end on the sound device's
// clock) never moves the numbers another one gets. Not thread-safe: main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 0) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [0, 1].
    float Value() { return Range(0.f, 1.f); }

private:
    std::mt19937 gen_;
};

class Random {
public:
    // The run's seed; streams made after it are derived from it.
    static void Seed(uint32_t seed) { runSeed_ = seed; }
    static uint32_t RunSeed() { return runSeed_; }
    // A seed from the system's entropy (std::random_device, which a browser has too).
    static uint32_t EntropySeed();
    // The stream of one purpose (any number the caller gives it; callers keep theirs apart),
    // seeded from the run's seed and the purpose: the same pair gives the same numbers.
    static RandomStream Stream(uint32_t purpose);

private:
    static inline uint32_t runSeed_ = 12345u;
};

}  // namespace engine
