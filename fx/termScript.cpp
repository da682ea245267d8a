// SPDX-License-Identifier: MIT
#include "fx/termScript.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
constexpr float kSpringFirstDelay = 0.2f;  // seconds at size 0 before the spring starts
constexpr float kStepInterval = 0.025f;    // seconds between spring and shrink steps
constexpr float kHold = 1.0f;              // seconds at full size
constexpr float kShrinkStep = 0.15f;
}  // namespace

void termScript::Describe(ComponentType<termScript>&) {}

void termScript::Awake() {
    praiseRandom = RandomFor(RandomUse::Praise);
    // The repeating calls name their step by Op, and these registrations tie each name to its
    // method.
    RegisterOperation(Op::Bounce, [this] { bounceInvoke(); });
    RegisterOperation(Op::ZoomOut, [this] { zoomOutInvoke(); });
    thisTextComp = gameObject().GetComponent<Text>();
    // If the parent or the particle object is missing, the pointer stays null and showTerm skips
    // the burst.
    if (GameObject* parent = gameObject().parent())
        if (GameObject* p = parent->Find(scene_path::kTermParticle))
            particleObjSystem = p->GetComponent<ParticleSystem>();
}

void termScript::Update() {
    Vector3 s = transform().localScale();
    // The spring and shrink steps change just bounceActualSize; this copies it to the transform
    // each frame and keeps z.
    transform().SetLocalScale({bounceActualSize, bounceActualSize, s.z});
}

void termScript::showTerm(const std::string& textVal) {
    // A shrink still pending from the last word would otherwise shrink the new one and switch it
    // off.
    cancelInvokes();
    ExtensionMethods::SetScaleX(transform(), bounceActualSize);
    ExtensionMethods::SetScaleY(transform(), bounceActualSize);
    gameObject().SetActive(true);
    bounce(1);
    if (textVal.empty()) {
        int i = praiseRandom.Range(0, static_cast<int>(textsArray.size()));
        if (thisTextComp) thisTextComp->SetText(textsArray[static_cast<size_t>(i)]);
        if (particleObjSystem) particleObjSystem->Play();
    } else if (thisTextComp) {
        thisTextComp->SetText(textVal);
    }
}

void termScript::bounce(int sizeEnd) {
    // Keeps a second call from leaving two repeating springs stepping the same size.
    CancelInvoke(Op::Bounce);
    bounceEnd = sizeEnd;
    bounceActualSize = 0;
    bounceSizeAdd = 0.01f;
    InvokeRepeating(Op::Bounce, kSpringFirstDelay, kStepInterval);
}

void termScript::bounceInvoke() {
    // A pull of 0.4 of the remaining distance plus 0.6 of the last step. Towards 1 the steps are
    // 0.406, 0.481 and 0.334, giving sizes 0.406, 0.887 and 1.221: the carried step causes the
    // overshoot, which later steps pull back.
    float step = (static_cast<float>(bounceEnd) - bounceActualSize) * bounceConvert +
                 bounceSizeAdd * bounceAccel;
    bounceActualSize += step;
    bounceSizeAdd = step;
    if (std::fabs(step) < 0.0001f) {
        CancelInvoke(Op::Bounce);
        // The hold is simply the first delay of the shrink's repeating call.
        InvokeRepeating(Op::ZoomOut, kHold, kStepInterval);
    }
}

void termScript::zoomOutInvoke() {
    bounceActualSize -= kShrinkStep;
    // From about 1, six steps reach 0.1 and the seventh would give -0.05; the clamp keeps the
    // scale from going negative and mirroring the text.
    if (bounceActualSize < 0) {
        bounceActualSize = 0;
        CancelInvoke(Op::ZoomOut);
        // The object stays off until showTerm activates it again.
        gameObject().SetActive(false);
    }
}

void termScript::cancelInvokes() {
    CancelInvoke(Op::Bounce);
    CancelInvoke(Op::ZoomOut);
}
