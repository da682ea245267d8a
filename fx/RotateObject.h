// SPDX-License-Identifier: MIT
// A decoration that turns its object about its own axes at a steady speed and, if asked, pulses
// its size (x and y between 0.8 and 1.2, every pulsing object in step). Runs on real time, so it
// keeps moving under the pause screen. Set up in the scene; nothing in the game calls it.
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class RotateObject : public engine::ComponentBase<RotateObject> {
public:
    static void Describe(engine::ComponentType<RotateObject>& t);
    void Update() override;

    // The pulse's scale at `realSeconds` since the program started: 1 + 0.2 sin(4 t).
    static float PulseScale(float realSeconds);

    engine::Vector3 rotationDir{0, 0, 0};  // degrees per second about the object's x, y, z
    bool bAnimScale = false;
};
