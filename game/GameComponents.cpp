/*
 * Ties each component class to the string the registry knows it by, one Add call per type. The
 * class is the template argument and the string is separate, so the compiler does not check that
 * they match. Renaming a class leaves its string as it was, and scene files that use the string
 * keep working only while it stays the same.
 */
#include "game/GameComponents.h"

#include "boot/Logo.h"
#include "data/setTextFromVariable.h"
#include "data/toggleOnEnabled.h"
#include "engine/scene/ComponentRegistry.h"
#include "fx/RotateObject.h"
#include "fx/ScorePulse.h"
#include "fx/UIPingPongAnim.h"
#include "fx/scrollTexture.h"
#include "fx/termScript.h"
#include "game/BallScript.h"
#include "game/MainScript.h"
#include "game/SteerHint.h"
#include "game/TutorialPage.h"
#include "ui/NewGamePromo.h"
#include "ui/UIAnimator.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<MainScript>("MainScript");
    registry.Add<BallScript>("BallScript");
    registry.Add<UIAnimator>("UIAnimator");
    registry.Add<termScript>("termScript");
    registry.Add<TutorialPage>("TutorialPage");
    registry.Add<SteerHint>("SteerHint");
    registry.Add<ScorePulse>("ScorePulse");
    registry.Add<RotateObject>("RotateObject");
    registry.Add<UIPingPongAnim>("UIPingPongAnim");
    registry.Add<scrollTexture>("scrollTexture");
    registry.Add<toggleOnEnabled>("toggleOnEnabled");
    registry.Add<setTextFromVariable>("setTextFromVariable");
    registry.Add<NewGamePromo>("NewGamePromo");
    registry.Add<Logo>("Logo");
}
