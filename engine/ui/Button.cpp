// SPDX-License-Identifier: MIT
// Button registration and its click.
#include "engine/ui/Button.h"

namespace engine {

void Button::Describe(ComponentType<Button>& t) { DescribeSelectable(t); }

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
