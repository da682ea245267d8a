// SPDX-License-Identifier: MIT
// LandscapeLayout: keeping the portrait placement and switching between the two.
#include "engine/ui/LandscapeLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Swaps a widget's RectTransform between a kept copy of its portrait fields and the landscape
// fields registered here. Apply calls Capture itself before it overwrites anything, so the
// portrait copy is taken even when Awake has not yet done it. The copy is taken once; later
// switches read it and leave it alone.
void LandscapeLayout::Describe(ComponentType<LandscapeLayout>& t) {
    t.Field("anchorMin", &LandscapeLayout::anchorMin);
    t.Field("anchorMax", &LandscapeLayout::anchorMax);
    t.Field("pivot", &LandscapeLayout::pivot);
    t.Field("anchoredPosition", &LandscapeLayout::anchoredPosition);
    t.Field("sizeDelta", &LandscapeLayout::sizeDelta);
    t.Field("fontSize", &LandscapeLayout::fontSize);
    t.Field("drawnInLandscape", &LandscapeLayout::drawnInLandscape);
}

void LandscapeLayout::Awake() { Capture(); }

void LandscapeLayout::Capture() {
    if (captured_.value) return;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    portrait_.value = rt->Fields();
    if (auto* text = gameObject().GetComponent<Text>()) portraitFontSize_.value = text->fontSize();
    // Set only after a RectTransform was found, so a failed attempt is tried again on the next
    // call.
    captured_.value = true;
}

void LandscapeLayout::Apply(bool landscape) {
    if (landscape == applied_.value) return;
    Capture();
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    RectFields p = portrait_.value;
    // Scale and rotationZ fall back to their defaults here, which has no effect because only the
    // five placement fields are written below.
    if (landscape) p = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    Vector2 previous = rt->anchoredPosition;
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.anchoredPosition;
    rt->sizeDelta = p.sizeDelta;
    if (auto* text = gameObject().GetComponent<Text>()) {
        float size = landscape ? fontSize : portraitFontSize_.value;
        if (size > 0) text->SetFontSize(size);
    }
    if (!drawnInLandscape)
        if (auto* picture = gameObject().GetComponent<Graphic>()) picture->SetEnabled(!landscape);
    // Recorded before the listeners run, so landscapeApplied() already gives them the new state
    // and a repeated Apply with the same argument returns at once.
    applied_.value = landscape;
    GameObject& o = gameObject();
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (auto* l = dynamic_cast<OrientationListener*>(o.ComponentAt(i)))
            l->OrientationSwitched(previous);
}

}  // namespace engine
