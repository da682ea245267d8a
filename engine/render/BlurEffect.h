// SPDX-License-Identifier: MIT
// BlurEffect: a screen-space Gaussian blur of the 3D view, put on the camera's object and
// switched by the component's enabled flag (the game blurs the course behind its menus).
// Widgets are drawn after it and stay sharp.
#pragma once

#include "engine/render/NotCopied.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class BlurEffect : public ComponentBase<BlurEffect> {
public:
    static void Describe(ComponentType<BlurEffect>& t);

    // Gaussian sigma in pixels of a 960-pixel-tall view, scaled with the real height;
    // typically 4..12, at most about 20.
    float strength = 8.f;

    ~BlurEffect() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    NotCopied<bool> registered_;
};

}  // namespace engine
