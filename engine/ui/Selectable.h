// SPDX-License-Identifier: MIT
// The base of every control the player can press (Button, Toggle, Slider, InputField): the
// interactable switch (a group's switch above counts too), the state tints (normal, hovered,
// pressed, disabled) on a target graphic and the sink of a pressed control. UiSystem reports the
// pointer and the selection; derived controls react in the On... hooks.
#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Palette.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentBase.h"

namespace engine {

class Graphic;
struct UiDrawContext;

class Selectable : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The object whose graphic shows the state tints, relative to this one; "" = this object.
    std::string targetGraphic;
    Color normalColor = palette::kNormalTint;
    Color highlightedColor = palette::kHoverTint;
    Color pressedColor = palette::kPressedTint;
    Color disabledColor = palette::kDisabledTint;
    // Canvas units the pressed control's content moves down.
    float pressedSink = palette::kPressedSink;

    // Its own switch and every group above it (as of the last layout).
    bool IsInteractable() const;
    State state() const;
    bool isPressed() const { return pointerDown_.value && pointerInside_.value; }
    bool isSelected() const { return selected_.value; }
    Graphic* TargetGraphic();
    // The control's own rectangle (found once).
    RectTransform* OwnRect() const;

    // Pointer and selection hooks, called by UiSystem only while the control is interactable
    // (OnDeselect and OnPointerUp also when it has just stopped being).
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Each frame the pointer is held after a press on this control.
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Each frame while selected, after the pointer events (typed text).
    virtual void UpdateSelected() {}
    // Before its branch is laid out: controls place their parts (a slider's fill and handle).
    virtual void PrepareParts() {}
    // After its branch is drawn: things on top of its content (a caret).
    virtual void EmitOverlay(UiDrawContext&, const RectLayout& /*layout*/, Vector2 /*drawShift*/) {}

    void OnDisable() override;

protected:
    // Describes the fields every control shares.
    template <class T>
    static void DescribeSelectable(ComponentType<T>& t) {
        t.Field("interactable", MemberOf<T>(&Selectable::interactable));
        t.Field("targetGraphic", MemberOf<T>(&Selectable::targetGraphic));
        t.Field("normalColor", MemberOf<T>(&Selectable::normalColor));
        t.Field("highlightedColor", MemberOf<T>(&Selectable::highlightedColor));
        t.Field("pressedColor", MemberOf<T>(&Selectable::pressedColor));
        t.Field("disabledColor", MemberOf<T>(&Selectable::disabledColor));
        t.Field("pressedSink", MemberOf<T>(&Selectable::pressedSink));
    }
    // The RectTransform of the object at `path` below this one (nullptr, logged once, if none).
    RectTransform* FindPart(const std::string& path, const char* role);

private:
    friend class UiSystem;
    RuntimeOnly<bool> pointerDown_;
    RuntimeOnly<bool> pointerInside_;
    RuntimeOnly<bool> hovered_;
    RuntimeOnly<bool> selected_;
    RuntimeOnly<Graphic*> target_;
    RuntimeOnly<bool> targetResolved_;
    mutable RuntimeOnly<RectTransform*> rect_;
};

}  // namespace engine
