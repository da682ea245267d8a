// Camera: the view the Renderer draws, from its object's pose (looking along the object's +Z),
// with a perspective that follows the window's aspect (portrait or landscape) every frame.
// Scene fields (units): fieldOfView (vertical, degrees, typically 50..65), nearClip, farClip
// (units, 0.3 and 500), background ("sky" gradient or "color"), backgroundColor, skyTop,
// skyBottom (colours at the top of the screen and at the horizon), depth (drawing order of
// several cameras, lowest first; later cameras draw over earlier ones without clearing colour).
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

    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 500.f;
    std::string background = "sky";
    Color backgroundColor{0.55f, 0.78f, 0.96f, 1};
    Color skyTop{0.33f, 0.62f, 0.95f, 1};
    Color skyBottom{0.84f, 0.93f, 1.0f, 1};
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
