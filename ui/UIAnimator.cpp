// SPDX-License-Identifier: MIT
#include "ui/UIAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/MainScript.h"
#include "ui/ExtensionMethods.h"

using namespace engine;

namespace {
// The slide overshoots the anchor by a tenth of the designed offset, as a single-precision factor.
constexpr float kPushOut = -1.1f;
}  // namespace

void UIAnimator::Describe(ComponentType<UIAnimator>& t) {
    t.Field("animX", &UIAnimator::animX);
    t.Field("animY", &UIAnimator::animY);
    t.Field("animScaleX", &UIAnimator::animScaleX);
    t.Field("animScaleY", &UIAnimator::animScaleY);
    t.Field("isGameName", &UIAnimator::isGameName);
    t.Field("animAlpha", &UIAnimator::animAlpha);
}

// The placement at start is made the moment the widget is first shown, not at its Start: a screen
// shown during a frame's updates gets its Starts only on the next frame, after this one is drawn,
// and would be drawn once fully in place before it slid in.
void UIAnimator::OnEnable() {
    if (!started) PlaceAtStart();
}

void UIAnimator::Start() {
    if (!started) PlaceAtStart();
}

void UIAnimator::PlaceAtStart() {
    // The first show may come before the widget's layout has woken: it keeps the designed
    // placement, not the one on the slide's start.
    if (auto* layout = gameObject().GetComponent<LandscapeLayout>()) layout->Capture();
    rect = gameObject().GetComponent<RectTransform>();
    float v = MainScript::btnAnimValue;
    if (animAlpha) {
        group = gameObject().GetComponent<CanvasGroup>();
        if (group) group->alpha = 1 - v;
    }
    if (animScaleX) ExtensionMethods::SetScaleX(transform(), 1 - v);
    if (animScaleY) ExtensionMethods::SetScaleY(transform(), 1 - v);
    started = true;
    if (!rect) return;
    if (isGameName) {
        targetPosY = rect->anchoredPosition.y;
        ExtensionMethods::SetAnchoredPositionY(*rect,
                                               targetPosY - MainScript::gameNamePos * targetPosY);
        return;
    }
    if (animX) {
        targetPosX = rect->anchoredPosition.x;
        ExtensionMethods::SetAnchoredPositionX(*rect, targetPosX - v * targetPosX);
    }
    if (animY) {
        targetPosY = rect->anchoredPosition.y;
        ExtensionMethods::SetAnchoredPositionY(*rect, targetPosY - v * targetPosY);
    }
}

void UIAnimator::Update() {
    if (!MainScript::bAnimateGui) return;
    float v = MainScript::btnAnimValue;
    if (animAlpha && group) group->alpha = 1 - v;
    if (animScaleX) ExtensionMethods::SetScaleX(transform(), 1 - v);
    if (animScaleY) ExtensionMethods::SetScaleY(transform(), 1 - v);
    if (!rect) return;
    if (isGameName) {
        ExtensionMethods::SetAnchoredPositionY(
            *rect, targetPosY + MainScript::gameNamePos * (targetPosY * kPushOut));
        return;
    }
    if (animX)
        ExtensionMethods::SetAnchoredPositionX(*rect, targetPosX + v * (targetPosX * kPushOut));
    if (animY)
        ExtensionMethods::SetAnchoredPositionY(*rect, targetPosY + v * (targetPosY * kPushOut));
}

namespace {
// A slide's offset is a multiple of its home position, so the widget keeps that multiple of
// the new home; a home at the anchor itself has no multiple and keeps the offset instead.
float CarriedAlong(float was, float oldHome, float newHome) {
    return oldHome != 0 ? newHome * (was / oldHome) : newHome + (was - oldHome);
}
}  // namespace

void UIAnimator::OrientationSwitched(Vector2 previousPosition) {
    // Before Start the new placement is simply the home Start will read.
    if (!started || !rect) return;
    Vector2 home = rect->anchoredPosition;
    if (animX && !isGameName) {
        ExtensionMethods::SetAnchoredPositionX(
            *rect, CarriedAlong(previousPosition.x, targetPosX, home.x));
        targetPosX = home.x;
    }
    if (animY || isGameName) {
        ExtensionMethods::SetAnchoredPositionY(
            *rect, CarriedAlong(previousPosition.y, targetPosY, home.y));
        targetPosY = home.y;
    }
}
