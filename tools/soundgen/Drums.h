// SPDX-License-Identifier: MIT
// The soft drum kit of the music: kick, snare, closed and open hat, each synthesised once per track
// as a short one-shot and then mixed in at every hit (cheap, and every hit of a drum matches).
// Hats come in a few noise variants so a run of eighths does not sound like a machine gun.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Score.h"

namespace soundgen {

struct DrumLevels {
    float kick = 0.45f, snare = 0.22f, hat = 0.08f, openHat = 0.06f;
    float snareSend = 0.3f, hatSend = 0.1f;  // share of each that goes to the reverb
};

class DrumKit {
public:
    DrumKit(float sampleRate, uint64_t seed);

    // Mixes one hit, starting at `startSec`, into the bus.
    void Play(Drum drum, float velocity, double startSec, const DrumLevels& levels, MixBus& bus);

private:
    std::vector<float> kick_, snare_, openHat_;
    std::vector<float> hats_[3];
    int nextHat_ = 0;
};

}  // namespace soundgen
