// SPDX-License-Identifier: MIT
// CanvasGroup registration; UiSystem applies the group while laying out its branch.
#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::Describe(ComponentType<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
