// SPDX-License-Identifier: MIT
// Slider value, its parts and the pointer mapping.
#include "engine/ui/Slider.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

// Keeps a value within its range and carries it both ways between the pointer and the slider's
// parts. A press or drag goes through SetFromScreenPoint to SetValue, which constrains the value
// and notifies listeners; PrepareParts later turns the stored value into anchors for the fill and
// handle and a percentage for the label. The parts and the area the pointer maps onto are looked
// up on the first PrepareParts, and until then the pointer maps onto the slider's own rectangle.
void Slider::Describe(ComponentType<Slider>& t) {
    DescribeSelectable(t);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value_);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("direction", &Slider::directionName_);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("valueText", &Slider::valueText);
}

void Slider::Awake() {
    if (directionName_ == "LeftToRight")
        direction_.value = Direction::LeftToRight;
    else if (directionName_ == "RightToLeft")
        direction_.value = Direction::RightToLeft;
    else if (directionName_ == "BottomToTop")
        direction_.value = Direction::BottomToTop;
    else if (directionName_ == "TopToBottom")
        direction_.value = Direction::TopToBottom;
    else
        Log::Error("Slider on \"" + gameObject().Path() + "\": unknown direction \"" +
                   directionName_ + "\"; using LeftToRight");
    // The value from the scene has not passed through SetValue, so it is constrained here, without
    // notifying anyone.
    value_ = Constrain(value_);
}

float Slider::Constrain(float v) const {
    // NaN compares unequal even to itself, so letting it through would defeat the equality test in
    // SetValue. Infinities also become minValue, not the nearer end.
    if (!std::isfinite(v)) v = minValue;
    // The bounds may be given in reverse: minValue 10 and maxValue 0 still clamp to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v, bool notify) {
    v = Constrain(v);
    // Compared after constraining, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3 and
    // notifies nobody.
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed bounds work here too: minValue 10, maxValue 0 and value 3 give -7 / -10 = 0.7.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::PrepareParts() {
    if (!partsResolved_.value) {
        // Set before the lookups, so a wrong path is logged once instead of on each call.
        partsResolved_.value = true;
        fill_.value = FindPart(fillRect, "fill");
        handle_.value = FindPart(handleRect, "handle");
        // The pointer maps onto the area the handle slides in, else the fill's, else the slider.
        for (RectTransform* part : {handle_.value, fill_.value}) {
            GameObject* parent = part ? part->gameObject().parent() : nullptr;
            // The handle comes first in the loop, so its parent takes precedence. A part directly
            // under the slider sets no area, and SetFromScreenPoint then uses OwnRect.
            if (!area_.value && parent && parent != &gameObject())
                area_.value = parent->GetComponent<RectTransform>();
        }
        if (RectTransform* label = FindPart(valueText, "value text")) {
            valueText_.value = label->gameObject().GetComponent<Text>();
            if (!valueText_.value)
                Log::Error("Slider on \"" + gameObject().Path() + "\": \"" + valueText +
                           "\" has no text to show its value");
        }
        // No percentage from 0 to 100 equals -1, so the first ShowValue writes the label.
        shownPercent_.value = -1;
    }
    ShowValue();
    Direction d = direction_.value;
    bool reversed = d == Direction::RightToLeft || d == Direction::TopToBottom;
    int axis = (d == Direction::BottomToTop || d == Direction::TopToBottom) ? 1 : 0;
    float t = normalizedValue();
    auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // Only the anchors along the slide axis are written. At t = 0.3 the fill spans 0 to 0.3, or
    // 0.7 to 1 when reversed.
    if (RectTransform* f = fill_.value) {
        set(f->anchorMin, reversed ? 1 - t : 0);
        set(f->anchorMax, reversed ? 1 : t);
    }
    if (RectTransform* h = handle_.value) {
        float at = reversed ? 1 - t : t;
        set(h->anchorMin, at);
        set(h->anchorMax, at);
    }
}

void Slider::ShowValue() {
    Text* label = valueText_.value;
    if (!label) return;
    const int percent = static_cast<int>(std::lround(normalizedValue() * 100.f));
    // Small moves that round to the same percentage leave the text untouched; 0.256 and 0.258 both
    // show 26%.
    if (percent == shownPercent_.value) return;
    shownPercent_.value = percent;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%d%%", percent);
    label->SetText(buffer);
}

void Slider::SetFromScreenPoint(Vector2 p) {
    const RectTransform* area = area_.value ? area_.value : OwnRect();
    if (!area) return;
    const RectLayout& l = area->layout();
    if (!l.toScreen.Invertible()) return;
    Vector2 local = l.toScreen.Inverse().Apply(p);
    Direction d = direction_.value;
    int axis = (d == Direction::BottomToTop || d == Direction::TopToBottom) ? 1 : 0;
    float extent = axis == 0 ? l.rect.width : l.rect.height;
    // Before the first layout the rectangle is all zeros, so a press is ignored here instead of
    // dividing by zero.
    if (extent <= 0) return;
    // The local origin is the pivot, so the rectangle's own start is subtracted. With width 200
    // and pivot 0.5, rect.x is -100 and a local x of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float t = Mathf::Clamp01(((axis == 0 ? local.x - l.rect.x : local.y - l.rect.y)) / extent);
    if (d == Direction::RightToLeft || d == Direction::TopToBottom) t = 1 - t;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromScreenPoint(e.position); }

// The fraction is clamped, so dragging past either end holds the value at that end.
void Slider::OnDrag(const PointerEventData& e) { SetFromScreenPoint(e.position); }

}  // namespace engine
