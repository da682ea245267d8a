// SPDX-License-Identifier: MIT
// An on/off switch: a click flips it, the check graphic shows while it is on, and the
// value-changed event gets the new state. Setting the state from code can skip the event.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public UiComponentBase<Toggle, Selectable> {
public:
    static void Describe(ComponentType<Toggle>& t);

    bool isOn() const { return isOn_; }
    // Changes the state; with `notify` the value-changed event runs when it differs.
    void SetIsOn(bool on, bool notify = true);

    // The check mark's object, relative to the toggle.
    std::string graphic = "Background/Checkmark";
    UiEvent<bool> onValueChanged;

    void OnPointerClick(const PointerEventData&) override;
    void PrepareParts() override;

private:
    bool isOn_ = true;
    RuntimeOnly<Graphic*> check_;
    RuntimeOnly<bool> checkResolved_;
};

}  // namespace engine
