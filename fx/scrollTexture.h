// SPDX-License-Identifier: MIT
// A decoration that scrolls the texture of its object's material (drifting clouds): the offset
// is worked out from the game clock, not added up, so objects with the same speed stay in step
// and the scroll stands still while the game is paused. Set up in the scene.
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class MeshRenderer;
}

class scrollTexture : public engine::ComponentBase<scrollTexture> {
public:
    static void Describe(engine::ComponentType<scrollTexture>& t);
    void Start() override;
    void Update() override;

    // The texture offset at `gameSeconds`: each axis the remainder of speed x time by 1, with
    // the sign of the speed.
    static engine::Vector2 OffsetAt(engine::Vector2 scrollDir, float gameSeconds);

    engine::Vector2 scrollDir{0, 0};  // texture repeats per second along u and v
    bool moveSharedMaterial = false;  // scroll the material every user shares, not a copy

private:
    engine::MeshRenderer* renderer_ = nullptr;
};
