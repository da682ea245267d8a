// SPDX-License-Identifier: MIT
#include "data/setTextFromVariable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

using namespace engine;

// Copies the bound value into the Text on the same object; with no Text or no readable value,
// nothing is changed.
void setTextFromVariable::OnEnable() {
    Text* text = gameObject().GetComponent<Text>();
    if (!text) return;
    if (std::optional<FieldValue> value =
            ReadBoundVariable(*this, target, targetScript, targetVariable, missLogged_))
        text->SetText(FieldValueToText(*value));
}
