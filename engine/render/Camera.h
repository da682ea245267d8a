// SPDX-License-Identifier: MIT
// Camera: the view the Renderer draws, from its object's pose (looking along the object's +Z),
// with a perspective that follows the window's aspect (portrait or landscape) every frame.
#pragma once

#include <string>

#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"
#include "engine/render/NotCopied.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct RenderCamera;

class Camera : public ComponentBase<Camera> {
public:
    static void Describe(ComponentType<Camera>& t);

    float fieldOfView = 60.f;        // vertical, degrees (typically 50..65)
    float nearClip = 0.3f;           // units
    float farClip = 500.f;           // units
    std::string background = "sky";  // "sky" gradient or flat "color"
    Color backgroundColor{0.55f, 0.78f, 0.96f, 1};
    Color skyTop{0.33f, 0.62f, 0.95f, 1};    // at the top of the screen
    Color skyBottom{0.84f, 0.93f, 1.0f, 1};  // at the horizon and below
    // Drawing order of several cameras, lowest first; later ones draw over the earlier ones'
    // picture (depth cleared, colour kept).
    int depth = 0;

    ~Camera() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Fills what the renderer needs of this camera for a view of the given aspect.
    void Fill(RenderCamera& out, float aspect, bool clearColor) const;

private:
    NotCopied<bool> registered_;
};

}  // namespace engine
