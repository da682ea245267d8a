// SPDX-License-Identifier: MIT
#include "fx/FxComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "fx/RotateObject.h"
#include "fx/ScorePulse.h"
#include "fx/UIPingPongAnim.h"
#include "fx/scrollTexture.h"
#include "fx/termScript.h"

// Ties each effect component type to the text name the registry knows it by. The strings match the
// class spellings exactly, lower-case initials included.
void RegisterFxComponents(engine::ComponentRegistry& registry) {
    registry.Add<termScript>("termScript");
    registry.Add<ScorePulse>("ScorePulse");
    registry.Add<RotateObject>("RotateObject");
    registry.Add<UIPingPongAnim>("UIPingPongAnim");
    registry.Add<scrollTexture>("scrollTexture");
}
