// SPDX-License-Identifier: MIT
#include "engine/render/BlurEffect.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps the effect listed with the Renderer while enabled. registered_ records that Add was
// called, so OnDisable and the destructor call Remove only after an Add.
void BlurEffect::Describe(ComponentType<BlurEffect>& t) {
    t.Field("strength", &BlurEffect::strength);
}

BlurEffect::~BlurEffect() {
    // Covers destruction without an earlier OnDisable.
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
}

void BlurEffect::OnEnable() {
    if (Renderer* r = System<Renderer>()) {
        r->Add(this);
        registered_.value = true;
    }
}

void BlurEffect::OnDisable() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
    registered_.value = false;
}

}  // namespace engine
