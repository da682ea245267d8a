// SPDX-License-Identifier: MIT
// A push button: a click when the pointer is released over the same button it was pressed on,
// while the button is interactable. Code attaches what a click does at run time:
//     button->onClick.AddListener([this] { SwitchScreen(SCREENS::ModeSelect); });
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public UiComponentBase<Button, Selectable> {
public:
    static void Describe(ComponentType<Button>& t);

    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine
