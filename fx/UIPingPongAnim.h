// SPDX-License-Identifier: MIT
// A decoration that moves a widget to and fro about where it was designed, along X, Y or both
// (a diagonal), optionally mirrored: a hint that draws the eye. Runs on real time, also under
// the pause screen. Set up in the scene; nothing in the game calls it.
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class RectTransform;
}

class UIPingPongAnim : public engine::ComponentBase<UIPingPongAnim> {
public:
    static void Describe(engine::ComponentType<UIPingPongAnim>& t);
    void Awake() override;
    void Update() override;

    // The offset from the start position at `realSeconds`: runs between -distance/2 and
    // +distance/2 and back, one way taking distance / speed seconds; mirrored when flipped.
    static float Offset(float realSeconds, float speed, float distance, bool flipped);

    float speedVal = 30;     // canvas units per second
    float distanceVal = 10;  // the whole travel from end to end, canvas units
    bool dirX = false;
    bool dirY = false;
    bool isFlipped = false;
    // How far ahead of the others this one runs, in seconds: a row of them ripples.
    float leadSeconds = 0;
    engine::Vector2 startPos{0, 0};  // the anchored position when the component was created

private:
    engine::RectTransform* rect_ = nullptr;
};
