// SPDX-License-Identifier: MIT
// A value between a minimum and a maximum, set by tapping or dragging along the slider; it moves
// its fill and handle to match, shows the value on a text widget of its own if it has one, and
// the value-changed event gets each new value.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class Slider : public UiComponentBase<Slider, Selectable> {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    static void Describe(ComponentType<Slider>& t);
    void Awake() override;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // The fill (stretched from the start to the value) and the handle (at the value), relative
    // to the slider; the handle's parent is the area the pointer maps onto.
    std::string fillRect = "Fill Area/Fill";
    std::string handleRect = "Handle Slide Area/Handle";
    // A text widget, relative to the slider, that shows the value as a whole percentage of the
    // range ("60%"); "" for none. It follows the value however it was set.
    std::string valueText;

    float value() const { return value_; }
    // Clamps (and rounds, for whole numbers); with `notify` the event runs when the value changes.
    void SetValue(float v, bool notify = true);
    // 0..1 along the slider.
    float normalizedValue() const;
    Direction direction() const { return direction_.value; }

    UiEvent<float> onValueChanged;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void PrepareParts() override;

private:
    float Constrain(float v) const;
    // Writes the value text when the percentage it shows has changed.
    void ShowValue();
    void SetFromScreenPoint(Vector2 p);

    float value_ = 0;
    std::string directionName_ = "LeftToRight";
    RuntimeOnly<Direction> direction_;
    RuntimeOnly<RectTransform*> fill_;
    RuntimeOnly<RectTransform*> handle_;
    RuntimeOnly<RectTransform*> area_;
    RuntimeOnly<Text*> valueText_;
    RuntimeOnly<int> shownPercent_;  // what valueText_ shows; -1 before it was written
    RuntimeOnly<bool> partsResolved_;
};

}  // namespace engine
