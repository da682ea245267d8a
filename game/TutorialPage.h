// SPDX-License-Identifier: MIT
// On a tutorial page that the game leaves shown when the next page comes up (the page shown
// while the first ball rolls): it hides its own object as soon as the named sibling page shows.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class TutorialPage : public engine::ComponentBase<TutorialPage> {
public:
    static void Describe(engine::ComponentType<TutorialPage>& t);
    void Start() override;
    void Update() override;

    std::string hideWhenShown;  // name of a sibling page

private:
    engine::GameObject* sibling_ = nullptr;
};
