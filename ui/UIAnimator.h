// Turns the menu system's shared transition values into one widget's placement each frame: a
// slide along X or Y past its anchor, a scale towards zero and a fade through its group
// opacity, or, for the title, its own slide along Y. Reads MainScript's class-level values only.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class UIAnimator : public engine::ComponentBase<UIAnimator> {
public:
    static void Describe(engine::ComponentType<UIAnimator>& t);
    void Start() override;
    void Update() override;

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
};
