// SPDX-License-Identifier: MIT
// RectTransform fields, registration and the lookup of its sibling widget parts.
#include "engine/ui/RectTransform.h"

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Registers the placement fields and collects what else a widget needs from its object. Fields
// joins them with the Transform's scale and Z turn into the input for ResolveRect, while parts
// keeps pointers to sibling components so that repeated calls need no new search.
void RectTransform::Describe(ComponentType<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectFields RectTransform::Fields() const {
    RectFields f;
    f.anchorMin = anchorMin;
    f.anchorMax = anchorMax;
    f.pivot = pivot;
    f.anchoredPosition = anchoredPosition;
    f.sizeDelta = sizeDelta;
    const Transform& t = transform();
    Vector3 s = t.localScale();
    f.scale = {s.x, s.y};
    Quaternion q = t.localRotation();
    // With x, y and z all zero there is no turn, so the Euler conversion is skipped and rotationZ
    // stays 0, which also lets ResolveRect leave out its rotation.
    if (q.x != 0 || q.y != 0 || q.z != 0) f.rotationZ = t.localEulerAngles().z;
    return f;
}

const RectTransform::Parts& RectTransform::parts() const {
    Parts& p = parts_.value;
    const GameObject& o = gameObject();
    if (p.componentCount == o.ComponentCount()) return p;
    // Clears the old pointers first; otherwise the null tests below would keep them in place of
    // the components now present.
    p = Parts{};
    p.componentCount = o.ComponentCount();
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        // The first match in component order wins, and one component can fill several slots
        // because each cast is tried separately.
        if (!p.graphic) p.graphic = dynamic_cast<Graphic*>(c);
        if (!p.group) p.group = dynamic_cast<CanvasGroup*>(c);
        if (!p.selectable) p.selectable = dynamic_cast<Selectable*>(c);
        if (!p.trigger) p.trigger = dynamic_cast<EventTrigger*>(c);
        if (!p.fitter) p.fitter = dynamic_cast<FitToText*>(c);
        if (!p.landscape) p.landscape = dynamic_cast<LandscapeLayout*>(c);
    }
    return p;
}

}  // namespace engine
