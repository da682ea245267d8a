// SPDX-License-Identifier: MIT
// The hint that follows "Missed!": while a ball that has rolled past the holes can still be
// steered back, the object shows its children (arrows and a tilting phone), rocking them gently
// from side to side so the eye catches them; otherwise they are hidden. Reads the controller's
// shot state each frame; the controller knows nothing of it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class MainScript;

class SteerHint : public engine::ComponentBase<SteerHint> {
public:
    static void Describe(engine::ComponentType<SteerHint>& t);
    void Start() override;
    void Update() override;

    float rockDegrees = 12.f;  // how far the hint leans each way
    float rockSeconds = 1.2f;  // one lean left and right

private:
    void Show(bool on);

    MainScript* game_ = nullptr;
    bool shown_ = true;
    float phase_ = 0;
};
