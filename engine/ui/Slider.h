// A value between a minimum and a maximum, set by tapping or dragging along the slider; it moves
// its fill and handle to match, and the value-changed event gets each new value.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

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
    void SetFromScreenPoint(Vector2 p);

    float value_ = 0;
    std::string directionName_ = "LeftToRight";
    RuntimeOnly<Direction> direction_;
    RuntimeOnly<RectTransform*> fill_;
    RuntimeOnly<RectTransform*> handle_;
    RuntimeOnly<RectTransform*> area_;
    RuntimeOnly<bool> partsResolved_;
};

}  // namespace engine
