// SPDX-License-Identifier: MIT
// The table of widget component types, by the names scene files use.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Binds each widget class to the string under which the given registry holds it, with one Add call
// per class and no state of its own. The strings are separate from the C++ class names: a class
// can be renamed freely, but changing a string breaks the match with scene files that use the old
// one.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    registry.Add<Slider>("Slider");
    registry.Add<InputField>("InputField");
    registry.Add<EventTrigger>("EventTrigger");
    registry.Add<FitToText>("FitToText");
    registry.Add<LandscapeLayout>("LandscapeLayout");
}

}  // namespace engine
