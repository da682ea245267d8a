// SPDX-License-Identifier: MIT
#include "fx/UIPingPongAnim.h"

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void UIPingPongAnim::Describe(ComponentType<UIPingPongAnim>& t) {
    t.Field("speedVal", &UIPingPongAnim::speedVal);
    t.Field("distanceVal", &UIPingPongAnim::distanceVal);
    t.Field("dirX", &UIPingPongAnim::dirX);
    t.Field("dirY", &UIPingPongAnim::dirY);
    t.Field("isFlipped", &UIPingPongAnim::isFlipped);
    t.Field("leadSeconds", &UIPingPongAnim::leadSeconds);
}

void UIPingPongAnim::Awake() {
    rect_ = gameObject().GetComponent<RectTransform>();
    // Update places the widget from this fixed point instead of adding to its current position, so
    // no error builds up.
    if (rect_) startPos = rect_->anchoredPosition;
}

float UIPingPongAnim::Offset(float realSeconds, float speed, float distance, bool flipped) {
    // A zero travel would make the ping-pong's period zero: such an element stands still.
    if (distance <= 0) return 0;
    // PingPong runs from 0 to distance, and taking off half centres it on the start. At speed 30
    // and distance 10, 0.25 s gives 7.5 - 5 = 2.5, returned as -2.5 when not flipped.
    float d = Mathf::PingPong(realSeconds * speed, distance) - distance / 2;
    return flipped ? d : -d;
}

void UIPingPongAnim::Update() {
    if (!rect_ || (!dirX && !dirY)) return;
    // The lead shifts the clock, not the position: 0.1 s at speed 30 is 3 units further along the
    // path.
    float d = Offset(Time::realtimeSinceStartup() + leadSeconds, speedVal, distanceVal, isFlipped);
    // An axis that is not chosen is not written, so its position stays free for other code.
    if (dirX) rect_->SetAnchoredPositionX(startPos.x + d);
    if (dirY) rect_->SetAnchoredPositionY(startPos.y + d);
}
