// The one random source of the engine. Seeded once (--seed), so that a run with the same seed and
// the same input is the same run. Not thread-safe: main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [0, 1].
    static float Value() { return Range(0.f, 1.f); }

private:
    static std::mt19937& Engine();
};

}  // namespace engine
