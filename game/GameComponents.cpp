#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "fx/termScript.h"
#include "game/BallScript.h"
#include "game/MainScript.h"
#include "game/TutorialPage.h"
#include "ui/UIAnimator.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<MainScript>("MainScript");
    registry.Add<BallScript>("BallScript");
    registry.Add<UIAnimator>("UIAnimator");
    registry.Add<termScript>("termScript");
    registry.Add<TutorialPage>("TutorialPage");
}
