// SPDX-License-Identifier: MIT
#include "engine/core/Random.h"

namespace engine {

float RandomStream::Range(float min, float max) {
    // 24 bits of the generator mapped onto [0, 1] inclusive so that both ends can come up.
    uint32_t bits = gen_() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

uint32_t Random::EntropySeed() {
    std::random_device device;
    return device();
}

RandomStream Random::Stream(uint32_t purpose) {
    // seed_seq's mixing is fixed by the standard, so a seed means the same numbers everywhere.
    std::seed_seq mixed{runSeed_, purpose};
    uint32_t seed = 0;
    mixed.generate(&seed, &seed + 1);
    return RandomStream(seed);
}

}  // namespace engine
