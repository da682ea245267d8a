// SPDX-License-Identifier: MIT
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Turns a camera's scene fields and pose into the matrices, axes and colours the Renderer draws
// with. Awake replaces unusable field values, enabling and disabling add and remove the component
// at the Renderer, and Fill writes one view's worth of data. The registered_ flag remembers that
// an Add is still to be undone, so disabling and then destroying removes it once.
void Camera::Describe(ComponentType<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("background", &Camera::background)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyTop", &Camera::skyTop)
        .Field("skyBottom", &Camera::skyBottom)
        .Field("depth", &Camera::depth);
}

Camera::~Camera() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
}

void Camera::Awake() {
    const std::string where = "Camera on " + gameObject().Path() + ": ";
    if (background != "sky" && background != "color") {
        Log::Error(where + "background \"" + background +
                   "\" is not \"sky\" or \"color\"; using sky");
        background = "sky";
    }
    // Written as a negated range so that NaN, which fails both comparisons, is replaced too.
    if (!(fieldOfView > 1.f && fieldOfView < 179.f)) {
        Log::Error(where + "fieldOfView " + std::to_string(fieldOfView) +
                   " is out of range; using 60");
        fieldOfView = 60.f;
    }
    // Both planes are reset together: near 600 with far 500 becomes 0.3 and 500, never a mixed
    // pair.
    if (!(nearClip > 0.f) || !(farClip > nearClip)) {
        Log::Error(where + "clip planes need 0 < nearClip < farClip; using 0.3 and 500");
        nearClip = 0.3f;
        farClip = 500.f;
    }
}

void Camera::OnEnable() {
    if (Renderer* r = System<Renderer>()) {
        r->Add(this);
        registered_.value = true;
    }
}

void Camera::OnDisable() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
    registered_.value = false;
}

Matrix4 Camera::ViewMatrix() const {
    return Matrix4::View(transform().position(), transform().rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // The floor keeps a view of zero width from giving a zero aspect, which a perspective matrix
    // divides by.
    return Matrix4::Perspective(fieldOfView, std::max(aspect, 1e-3f), nearClip, farClip);
}

void Camera::Fill(RenderCamera& out, float aspect, bool clearColor) const {
    Quaternion q = transform().rotation();
    out.position = transform().position();
    out.view = Matrix4::View(out.position, q);
    out.projection = ProjectionMatrix(aspect);
    out.right = q * Vector3::Right();
    out.up = q * Vector3::Up();
    // Any text other than "sky" written after Awake draws the flat colour.
    out.skyGradient = background == "sky";
    out.clearColor = backgroundColor;
    out.skyTop = skyTop;
    out.skyBottom = skyBottom;
    out.clear = clearColor;
}

}  // namespace engine
