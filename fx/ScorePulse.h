// SPDX-License-Identifier: MIT
// On a score text: a brief swell of the text whenever the number it shows goes up, bigger for a
// big gain (a returning putt's bonus) than for an ordinary putt, so the score reads as earned.
// Watches its own Text widget; nothing calls it. The swell runs on game time, so it holds while
// the game is paused.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Text;
}

class ScorePulse : public engine::ComponentBase<ScorePulse> {
public:
    static void Describe(engine::ComponentType<ScorePulse>& t);
    void Start() override;
    void Update() override;

    // Extra size at the swell's peak (0.25: a quarter larger), for a gain below `bigGain` ...
    float swell = 0.25f;
    // ... and for a gain of at least `bigGain` points.
    float bigSwell = 0.6f;
    int bigGain = 100;
    float seconds = 0.35f;  // length of one swell

    // The size the swell gives after `elapsed` seconds of one lasting `length`, peaking at
    // 1 + `extra` half-way; 1 outside it.
    static float SizeAt(float elapsed, float length, float extra);

private:
    engine::Text* text_ = nullptr;
    std::string shown_;
    int shownValue_ = 0;
    float elapsed_ = 0;
    float extra_ = 0;
    bool running_ = false;
};
