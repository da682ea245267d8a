// SPDX-License-Identifier: MIT
// The hint that follows "Missed!": once that award text has gone, and while a ball that has
// rolled past the holes can still be steered back, the object shows its one line, which names
// the way to steer on this device (tilt on a phone or tablet, the arrow keys on a desktop) and
// swells gently so the eye catches it; otherwise it is hidden. One message at a time: it waits
// for the award text rather than crowding it. Reads the controller's shot state each frame; the
// controller knows nothing of it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class MainScript;

class SteerHint : public engine::ComponentBase<SteerHint> {
public:
    static void Describe(engine::ComponentType<SteerHint>& t);
    void Start() override;
    void Update() override;

    float pulseScale = 0.06f;   // how much larger the line grows at the top of each swell
    float pulseSeconds = 1.2f;  // one swell and back

    static constexpr const char* kTiltWords = "TILT TO STEER IT BACK!";
    static constexpr const char* kKeyWords = "HOLD \u2190 \u2192 TO STEER IT BACK!";

private:
    void Show(bool on);

    MainScript* game_ = nullptr;
    engine::Text* label_ = nullptr;  // its line of words
    bool shown_ = true;
    float phase_ = 0;
};
