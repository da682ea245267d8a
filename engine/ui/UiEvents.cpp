// SPDX-License-Identifier: MIT
// Routing the primary pointer and the selection. Each frame: hover changes (enter, exit; a
// finger hovers only while it touches the screen), a press goes to the control or trigger
// nearest above the top-most widget hit and moves the selection there, a held pointer drags what
// it pressed, and a release clicks only when it ends over the same object the press went to. Callbacks may hide or destroy widgets; every reference
// kept across a callback is checked again after it (Forget clears them).
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchKeyboard.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

RectTransform* EventRectOf(const GameObject& o) {
    if (o.ComponentCount() == 0) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(o.ComponentAt(0))) return rt;
    return o.GetComponent<RectTransform>();
}

Selectable* ControlOf(GameObject* o) {
    RectTransform* rt = o ? EventRectOf(*o) : nullptr;
    Selectable* s = rt ? rt->parts().selectable : nullptr;
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

EventTrigger* TriggerOf(GameObject* o) {
    RectTransform* rt = o ? EventRectOf(*o) : nullptr;
    EventTrigger* t = rt ? rt->parts().trigger : nullptr;
    return t && t->isActiveAndEnabled() ? t : nullptr;
}

}  // namespace

GameObject* UiSystem::HandlerOf(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->parent())
        if (ControlOf(o) || TriggerOf(o)) return o;
    return nullptr;
}

void UiSystem::Send(GameObject* target, EventTriggerType kind, const PointerEventData& base) {
    if (!target) return;
    PointerEventData e = base;
    e.kind = kind;
    e.target = target;
    e.pointerPress = pressed_;
    if (Selectable* s = ControlOf(target)) {
        bool live = s->IsInteractable();
        switch (kind) {
            case EventTriggerType::PointerDown:
                if (live) s->OnPointerDown(e);
                break;
            case EventTriggerType::PointerUp: s->OnPointerUp(e); break;
            case EventTriggerType::PointerClick:
                if (live) s->OnPointerClick(e);
                break;
            default: break;
        }
    }
    if (EventTrigger* t = TriggerOf(target))
        t->Fire(e);  // looked up again: the control may have hidden it
}

void UiSystem::SendDrag(GameObject* target, const PointerEventData& base) {
    Selectable* s = ControlOf(target);
    if (!s || !s->IsInteractable()) return;
    PointerEventData e = base;
    e.target = target;
    e.pointerPress = pressed_;
    s->OnDrag(e);
}

void UiSystem::SetSelected(GameObject* object) {
    if (object == selected_) return;
    GameObject* old = selected_;
    selected_ = nullptr;
    PointerEventData e;
    e.position = lastPointer_;
    e.pressPosition = pressPosition_;
    if (old) {
        if (Selectable* s = ControlOf(old)) {
            s->selected_.value = false;
            s->OnDeselect();
        }
        Send(old, EventTriggerType::Deselect, e);
    }
    Selectable* s = ControlOf(object);
    if (!s || !s->IsInteractable()) return;  // only a live control can hold the selection
    selected_ = object;
    s->selected_.value = true;
    s->OnSelect();
    if (selected_ == object) Send(object, EventTriggerType::Select, e);
}

void UiSystem::ReleaseSelection(GameObject& object) {
    if (selected_ == &object) SetSelected(nullptr);
}

void UiSystem::Forget(GameObject& object) {
    if (pressed_ == &object) pressed_ = nullptr;
    if (hovered_ == &object) hovered_ = nullptr;
    if (selected_ == &object) selected_ = nullptr;
}

void UiSystem::WidgetEvents(Scene& scene) {
    InputState* in = Input::Bound();
    if (!in) return;
    LayOut(scene, in->screenWidth, in->screenHeight, false);
    TouchKeyboard::UpdateActive();
    ProcessPointer();
    if (Selectable* s = ControlOf(selected_)) s->UpdateSelected();
}

void UiSystem::ProcessPointer() {
    const PointerState& p = Input::Bound()->pointer;
    const Vector2 pos = p.position;
    GameObject* top = Raycast(pos);
    GameObject* over = HandlerOf(top);

    PointerEventData e;
    e.position = pos;
    e.delta = pos - lastPointer_;
    e.pointerCurrent = top;

    e.pressPosition = pressPosition_;
    // A finger hovers only while it touches; the one lifted this frame leaves after its click.
    SetHovered(p.PointsAtNothing() ? nullptr : over, e);

    if (p.pressed) {
        pressPosition_ = pos;
        e.pressPosition = pos;
        pressed_ = over;
        if (Selectable* s = ControlOf(pressed_)) {
            s->pointerDown_.value = s->IsInteractable();
            s->pointerInside_.value = true;
        }
        Send(pressed_, EventTriggerType::PointerDown, e);
        // The selection follows each press: onto a live control, or off when the press lands
        // on anything else.
        GameObject* target = pressed_;
        Selectable* s = ControlOf(target);
        SetSelected(s && s->IsInteractable() ? target : nullptr);
    }
    e.pressPosition = pressPosition_;

    if (pressed_ && p.held) {
        if (Selectable* s = ControlOf(pressed_)) s->pointerInside_.value = over == pressed_;
        if (!p.pressed && (e.delta.x != 0 || e.delta.y != 0)) SendDrag(pressed_, e);
    }

    if (p.released && pressed_) {
        GameObject* target = pressed_;
        if (Selectable* s = ControlOf(target))
            s->pointerDown_.value = s->pointerInside_.value = false;
        Send(target, EventTriggerType::PointerUp, e);
        if (pressed_ == target && over == target) Send(target, EventTriggerType::PointerClick, e);
        pressed_ = nullptr;
    }
    if (p.released && p.kind == PointerKind::Touch) SetHovered(nullptr, e);
    lastPointer_ = pos;
}

void UiSystem::SetHovered(GameObject* over, const PointerEventData& e) {
    if (over == hovered_) return;
    GameObject* old = hovered_;
    hovered_ = over;
    if (Selectable* s = ControlOf(old)) s->hovered_.value = false;
    Send(old, EventTriggerType::PointerExit, e);
    if (Selectable* s = ControlOf(hovered_)) s->hovered_.value = true;
    if (hovered_ == over) Send(over, EventTriggerType::PointerEnter, e);
}

}  // namespace engine
