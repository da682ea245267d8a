// SPDX-License-Identifier: MIT
#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/BallScript.h"
#include "game/MainScript.h"
#include "game/SteerHint.h"
#include "game/TutorialPage.h"

// Ties each script type to the string the registry files it under; each string here equals its
// class name exactly.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<MainScript>("MainScript");
    registry.Add<BallScript>("BallScript");
    registry.Add<TutorialPage>("TutorialPage");
    registry.Add<SteerHint>("SteerHint");
}
