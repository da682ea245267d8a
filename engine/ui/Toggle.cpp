// SPDX-License-Identifier: MIT
// Toggle state and its check mark.
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Holds an on/off state and mirrors it onto a check graphic. Clicks go through SetIsOn, which
// stores the value and raises the event but leaves the graphic alone; PrepareParts brings its
// visibility in line.
void Toggle::Describe(ComponentType<Toggle>& t) {
    DescribeSelectable(t);
    t.Field("isOn", &Toggle::isOn_);
    t.Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::PrepareParts() {
    if (!checkResolved_.value) {
        // Set before the lookup, so a missing graphic is logged once and not searched for again.
        checkResolved_.value = true;
        GameObject* o = graphic.empty() ? nullptr : gameObject().Find(graphic);
        check_.value = o ? o->GetComponent<Graphic>() : nullptr;
        if (!check_.value && !graphic.empty())
            Log::Error("Toggle on \"" + gameObject().Path() + "\": no check graphic at \"" +
                       graphic + "\"");
    }
    if (check_.value) check_.value->SetHiddenByControl(!isOn_);
}

}  // namespace engine
