// SPDX-License-Identifier: MIT
// A widget's rectangle: anchors, pivot, anchored position and size, with the scale and Z rotation
// of its object's Transform (whose position is not used). UiSystem lays it out through RectMath
// each frame before routing the pointer and before drawing and keeps the result here for hit
// tests and queries; game code may write anchoredPosition and the scale every frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UiComponentBase.h"

namespace engine {

class CanvasGroup;
class EventTrigger;
class FitToText;
class Graphic;
class LandscapeLayout;
class Selectable;

// Where a widget was laid out in the last pass.
struct RectLayout {
    Rect rect;                   // in the widget's own frame (origin at the pivot)
    Affine2 toScreen;            // own frame to screen pixels (y up)
    float alpha = 1;             // product of the group opacities above and on it
    bool interactable = true;    // every group above allows input
    bool blocksRaycasts = true;  // every group above lets the pointer hit
    float canvasScale = 1;       // pixels per canvas unit
    uint64_t pass = 0;           // layout pass that wrote this (0: never laid out)
};

class RectTransform : public ComponentBase<RectTransform> {
public:
    static void Describe(ComponentType<RectTransform>& t);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // Canvas units from the anchor reference point to the pivot.
    Vector2 anchoredPosition{0, 0};
    // Canvas units: the size when the anchors coincide, size offsets when they are apart.
    Vector2 sizeDelta{100, 100};

    void SetAnchoredPositionX(float x) { anchoredPosition.x = x; }
    void SetAnchoredPositionY(float y) { anchoredPosition.y = y; }
    // The fields plus the Transform's scale and Z rotation.
    RectFields Fields() const;

    // The last layout (valid once UiSystem has laid the canvas out).
    const RectLayout& layout() const { return layout_.value; }
    // The rectangle in the widget's own frame, canvas units.
    Rect rect() const { return layout_.value.rect; }
    // The widget's centre in screen pixels from the bottom-left.
    Vector2 ScreenCenter() const {
        return layout_.value.toScreen.Apply(layout_.value.rect.center());
    }
    // True when the screen point (pixels from the bottom-left) is inside the laid-out rectangle.
    bool ContainsScreenPoint(Vector2 p) const {
        return RectContainsPoint(layout_.value.rect, layout_.value.toScreen, p);
    }

    // The widget parts on this object, found again only when its components change.
    struct Parts {
        size_t componentCount = SIZE_MAX;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        Selectable* selectable = nullptr;
        EventTrigger* trigger = nullptr;
        FitToText* fitter = nullptr;
        LandscapeLayout* landscape = nullptr;
    };
    const Parts& parts() const;

private:
    friend class UiSystem;
    RuntimeOnly<RectLayout> layout_;
    mutable RuntimeOnly<Parts> parts_;
};

}  // namespace engine
