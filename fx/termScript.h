// SPDX-License-Identifier: MIT
// The award text: the word that springs up over the green after a putt ("NICE PUTT", or a given
// text such as "Missed!"), grows from nothing with an overshoot, holds a second and shrinks away.
// Its steps run as repeating delayed calls on game time, so a pause freezes it. Found and driven
// by MainScript's scoring.
#pragma once

#include <array>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

class termScript : public engine::ComponentBase<termScript> {
public:
    static void Describe(engine::ComponentType<termScript>& t);
    void Awake() override;
    void Update() override;

    // Shows `textVal`, or a random praise with the particle burst when it is empty.
    void showTerm(const std::string& textVal);
    void bounce(int sizeEnd);
    void bounceInvoke();
    void zoomOutInvoke();
    // The steps' names as its repeating calls use them; Awake registers exactly these.
    struct Op {
        static constexpr engine::OperationName Bounce{"bounceInvoke"};
        static constexpr engine::OperationName ZoomOut{"zoomOutInvoke"};
        static constexpr std::array kAll{Bounce, ZoomOut};
    };
    void cancelInvokes();

    engine::Text* thisTextComp = nullptr;
    engine::ParticleSystem* particleObjSystem = nullptr;
    static constexpr std::array<const char*, 6> textsArray = {
        "IN THE HOLE", "NICE PUTT", "AWESOME PUTT", "HOLE IN ONE", "GREAT", "EXCELLENT"};
    engine::RandomStream praiseRandom;  // seeded at Awake
    int bounceEnd = 0;
    float bounceAccel = 0.6f;
    float bounceConvert = 0.4f;
    float bounceActualSize = 0;
    float bounceSizeAdd = 0.01f;
};
