// SPDX-License-Identifier: MIT
#include "ui/MenuComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/NewGamePromo.h"
#include "ui/UIAnimator.h"

// Ties each component type to a fixed name string, which renaming the class would not change.
void RegisterMenuComponents(engine::ComponentRegistry& registry) {
    registry.Add<UIAnimator>("UIAnimator");
    registry.Add<NewGamePromo>("NewGamePromo");
}
