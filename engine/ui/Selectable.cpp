// SPDX-License-Identifier: MIT
// Control state, target graphic lookup and the bookkeeping when a control goes away.
#include "engine/ui/Selectable.h"
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Derives a control's state from flags and the last layout, and finds the objects it works with by
// path. The rectangle and target graphic are looked up through caches, while FindPart searches on
// each call and leaves caching to its caller.
RectTransform* Selectable::OwnRect() const {
    if (!rect_.value) rect_.value = gameObject().GetComponent<RectTransform>();
    return rect_.value;
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    const RectTransform* rt = OwnRect();
    // Without a RectTransform there is no layout to consult, so the control's own switch decides
    // alone.
    return !rt || rt->layout().interactable;
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (isPressed()) return State::Pressed;
    // A press dragged off the control has pointerDown_ set but pointerInside_ clear, so it shows
    // Normal rather than Highlighted even if still hovered.
    if (hovered_.value && !pointerDown_.value) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::TargetGraphic() {
    if (targetResolved_.value) return target_.value;
    // Marked before the search, so a missing graphic is logged once and not searched for again.
    targetResolved_.value = true;
    GameObject* o = targetGraphic.empty() ? &gameObject() : gameObject().Find(targetGraphic);
    target_.value = o ? o->GetComponent<Graphic>() : nullptr;
    if (!target_.value && !targetGraphic.empty())
        Log::Error("Control on \"" + gameObject().Path() + "\": no graphic at \"" + targetGraphic +
                   "\" to show its states");
    return target_.value;
}

RectTransform* Selectable::FindPart(const std::string& path, const char* role) {
    if (path.empty()) return nullptr;
    GameObject* o = gameObject().Find(path);
    RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt)
        Log::Error("Control on \"" + gameObject().Path() + "\": no widget at \"" + path +
                   "\" for its " + role);
    return rt;
}

void Selectable::OnDisable() {
    if (UiSystem* ui = System<UiSystem>()) ui->Forget(gameObject());
    // Clearing the flags keeps a control that is enabled again from still showing as pressed,
    // hovered or selected.
    pointerDown_.value = pointerInside_.value = hovered_.value = selected_.value = false;
}

}  // namespace engine
