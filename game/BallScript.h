// SPDX-License-Identifier: MIT
// On the ball: passes every trigger volume the ball enters to the game controller.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class MainScript;

class BallScript : public engine::ComponentBase<BallScript> {
public:
    static void Describe(engine::ComponentType<BallScript>& t);
    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    MainScript* mainScriptComp = nullptr;
};
