// SPDX-License-Identifier: MIT
// Canvas registration and its placement check.
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Canvas::Describe(ComponentType<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("landscapeReferenceResolution", &Canvas::landscapeReferenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("expand", &Canvas::expand);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

// A non-null parent means the canvas is nested. The check only logs: it neither disables the
// component nor reparents the object, and a parent given after this call goes unnoticed here.
void Canvas::Awake() {
    if (gameObject().parent())
        Log::Error(
            "Canvas on \"" + gameObject().Path() +
            "\" is not on a root object; only root canvases are drawn, its widgets stay hidden");
}

}  // namespace engine
