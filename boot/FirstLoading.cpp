// SPDX-License-Identifier: MIT
// The first-loading overlay after creation: the consent-region query over the web, the name's
// fade-in, the decision 4 s after creation (hide the overlay, or show the consent group) and the
// consent start button. The query never holds up a frame: the routine polls the request, which
// runs on its own thread, and the decision takes whatever answer has arrived by then.
#include "boot/ConsentReply.h"
#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/MainScript.h"

using namespace engine;

Routine MainScript::GetGDPRApplicable() {
    if (isGDPRApplicable != "null") co_return;
    if (consentBaseUrl.empty()) {
        // Switched off by the player or the packager: nothing is sent, as with no network.
        DebugLog(ConsentFromFailure("the consent query is switched off").logLine);
        co_return;
    }
    wwwGDPR = WebRequest::Get(consentBaseUrl + CONSENT_QUERY_PATH);
    std::shared_ptr<WebRequest> request = wwwGDPR;
    // The condition holds only a plain pointer: GCC 12 may destroy the temporaries of a
    // co_await expression twice, which a captured owner would not survive.
    WebRequest* pending = request.get();
    co_await WaitUntil{[pending] { return pending->isDone(); }};
    const ConsentOutcome outcome = request->error().empty()
                                       ? ConsentFromReply(request->text(), startupCounter)
                                       : ConsentFromFailure(request->error());
    DebugLog(outcome.logLine);
    isGDPRApplicable = outcome.answer;
    if (outcome.storeConsentDone) SaveFlag(saved::kConsentDone);
    wwwGDPR.reset();
}

Routine MainScript::FadeInFirstLoadingName() {
    CanvasGroup* firstLoadingNameCanvGrp =
        scene()->Find(scene_path::kFirstLoadingName)->GetComponent<CanvasGroup>();
    float timer = 0;
    const float durationVal = 0.8f;
    // The name is fully shown at 0.8 s; the routine idles at full opacity until 1 s has passed.
    do {
        timer += Time::deltaTime();
        firstLoadingNameCanvGrp->alpha = Mathf::Lerp(0.f, 1.f, timer / durationVal);
        co_await NextFrame{};
    } while (timer < 1.0f);
    firstLoadingNameCanvGrp->alpha = 1;
}

void MainScript::LevelLoadingFinishedContinue() {
    if (HasSaved(saved::kConsentDone) || isGDPRApplicable != "true") {
        HideFirstLoadingParent();
        return;
    }
    firstLoadingLoadingGroup->SetActive(false);
    firstLoadingConsentGroup->SetActive(true);
}

void MainScript::HideFirstLoadingParent() {
    firstLoadingParentObj->SetActive(false);
    levelLoadingDone = true;
}

void MainScript::OnClickGDPRStartBtn() {
    SaveFlag(saved::kConsentDone);
    HideFirstLoadingParent();
}
