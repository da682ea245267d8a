#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 gen(12345u);
    return gen;
}

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) {
    // 24 bits of the generator mapped onto [0, 1] inclusive so that both ends can come up.
    uint32_t bits = Engine()() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

}  // namespace engine
