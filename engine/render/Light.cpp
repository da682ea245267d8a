// SPDX-License-Identifier: MIT
#include "engine/render/Light.h"

#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Supplies the sun and ambient values for the Renderer, which holds this component between
// OnEnable and OnDisable. The registered_ flag pairs each successful Add with one Remove, made by
// the destructor if the light was not disabled first.
void Light::Describe(ComponentType<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround);
}

Light::~Light() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
}

void Light::OnEnable() {
    if (Renderer* r = System<Renderer>()) {
        r->Add(this);
        registered_.value = true;
    }
}

void Light::OnDisable() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
    registered_.value = false;
}

void Light::Fill(RenderLight& out) const {
    Vector3 travel = transform().forward();
    // Shading wants the direction to the sun, the reverse of travel: light going straight down,
    // (0, -1, 0), gives (0, 1, 0).
    out.towardSun = (-travel).Normalized();
    out.color = color;
    out.intensity = intensity;
    out.ambientSky = ambientSky;
    out.ambientGround = ambientGround;
}

}  // namespace engine
