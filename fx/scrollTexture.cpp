// SPDX-License-Identifier: MIT
#include "fx/scrollTexture.h"

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;

void scrollTexture::Describe(ComponentType<scrollTexture>& t) {
    t.Field("scrollDir", &scrollTexture::scrollDir);
    t.Field("moveSharedMaterial", &scrollTexture::moveSharedMaterial);
}

void scrollTexture::Start() { renderer_ = gameObject().GetComponent<MeshRenderer>(); }

Vector2 scrollTexture::OffsetAt(Vector2 dir, float t) {
    // Dropping whole repeats keeps the offset below 1 in size however long the game runs: speed
    // 0.3 at 5 s gives 1.5, stored as 0.5.
    return {Mathf::Fmod(dir.x * t, 1.f), Mathf::Fmod(dir.y * t, 1.f)};
}

void scrollTexture::Update() {
    // At time scale 0 the game clock stands still and the offset would come out the same.
    if (!renderer_ || Time::timeScale() == 0) return;
    if (scrollDir.x == 0 && scrollDir.y == 0) return;
    // Held by reference, so the write below changes the material itself.
    Material& m = moveSharedMaterial ? renderer_->sharedMaterial() : renderer_->material();
    m.offset = OffsetAt(scrollDir, Time::time());
}
