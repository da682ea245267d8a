// SPDX-License-Identifier: MIT
// Opacity and input switches for a whole branch of widgets: alpha multiplies into every widget
// at and below the group's object (nested groups multiply), interactable off turns off every
// control below, blocksRaycasts off lets the pointer pass through the branch to what is behind.
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine {

class CanvasGroup : public ComponentBase<CanvasGroup> {
public:
    static void Describe(ComponentType<CanvasGroup>& t);

    float alpha = 1;  // 0 transparent .. 1 opaque
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
