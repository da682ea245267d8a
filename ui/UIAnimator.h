// SPDX-License-Identifier: MIT
// Turns the menu system's shared transition values into one widget's placement each frame: a
// slide along X or Y past its anchor, a scale towards zero and a fade through its group
// opacity, or, for the title, its own slide along Y. Reads MainScript's class-level values only.
// The slide's home is where the widget was placed at start; a switch between the portrait and the
// landscape layout moves the home and keeps the widget as far along its slide as it was.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LandscapeLayout.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class UIAnimator : public engine::ComponentBase<UIAnimator>, public engine::OrientationListener {
public:
    static void Describe(engine::ComponentType<UIAnimator>& t);
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OrientationSwitched(engine::Vector2 previousPosition) override;

    engine::RectTransform* rect = nullptr;
    float targetPosX = 0;
    float targetPosY = 0;
    bool animX = false;
    bool animY = false;
    bool animScaleX = false;
    bool animScaleY = false;
    bool isGameName = false;
    bool animAlpha = false;
    engine::CanvasGroup* group = nullptr;
    bool started = false;

private:
    void PlaceAtStart();
};
