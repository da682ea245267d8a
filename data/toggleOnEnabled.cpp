// SPDX-License-Identifier: MIT
#include "data/toggleOnEnabled.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/MainScript.h"

using namespace engine;

// Awake finds the toggle and its background picture and subscribes to value changes; OnEnable then
// sets the toggle from the bound value. OnEnable does nothing until Awake has found a Toggle.
void toggleOnEnabled::Awake() {
    if (GameObject* background = gameObject().Find(scene_path::kToggleBackground))
        graphic = background->GetComponent<Graphic>();
    toggle_ = gameObject().GetComponent<Toggle>();
    if (!toggle_) return;
    toggle_->onValueChanged.AddListener([this](bool on) {
        if (graphic) graphic->SetEnabled(!on);
    });
}

void toggleOnEnabled::OnEnable() {
    if (!toggle_) return;
    std::optional<FieldValue> value =
        ReadBoundVariable(*this, target, targetScript, targetVariable, missLogged_);
    if (!value) return;
    if (const bool* on = std::get_if<bool>(&*value)) {
        toggle_->SetIsOn(*on);
    } else if (!missLogged_) {
        // Shares the flag with the failed reads, so a widget logs either a miss or a wrong type,
        // once.
        missLogged_ = true;
        Log::Error(gameObject().Path() + ": toggleOnEnabled: " + targetScript + "." +
                   targetVariable + " is not a truth value");
    }
}
