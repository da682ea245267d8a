// SPDX-License-Identifier: MIT
#include "game/TutorialPage.h"

#include "engine/scene/GameObject.h"

// Start looks the sibling up once, through the parent; Update hides this object when that sibling
// is active, and without one does nothing.
void TutorialPage::Describe(engine::ComponentType<TutorialPage>& t) {
    t.Field("hideWhenShown", &TutorialPage::hideWhenShown);
}

void TutorialPage::Start() {
    if (engine::GameObject* parent = gameObject().parent()) sibling_ = parent->Find(hideWhenShown);
}

void TutorialPage::Update() {
    if (sibling_ && sibling_->activeSelf()) gameObject().SetActive(false);
}
