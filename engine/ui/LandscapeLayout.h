// SPDX-License-Identifier: MIT
// A widget's second placement, for windows wider than tall: the anchors, pivot, position and size
// (and, on a text, the font size) it takes in landscape. The scene's own RectTransform values are
// the portrait layout; they are kept on Awake and put back when the window turns tall again.
// UiSystem switches each shown widget as it lays it out, so a hidden screen takes the current
// orientation the moment it is shown, and a resize or F11 switches the layout live. Components on
// the same object that move the widget keep their own home position, implement
// OrientationListener and hear of each switch; whatever else writes the placement is undone by
// the next switch.
#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UiComponentBase.h"

namespace engine {

class OrientationListener {
public:
    // Called after the switch wrote the new placement; `previousPosition` is the anchored
    // position the widget had just before, displaced or not.
    virtual void OrientationSwitched(Vector2 previousPosition) = 0;

protected:
    ~OrientationListener() = default;
};

class LandscapeLayout : public ComponentBase<LandscapeLayout> {
public:
    static void Describe(ComponentType<LandscapeLayout>& t);
    void Awake() override;

    // The landscape placement, as RectTransform's fields.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // A text's size in landscape; 0 keeps the portrait size.
    float fontSize = 0;
    // False: the widget's own picture is left out in landscape (its children stay), for a panel
    // that the landscape design puts on another panel already behind it.
    bool drawnInLandscape = true;

    // Puts the widget in the landscape or the portrait placement; nothing when it is already.
    void Apply(bool landscape);
    bool landscapeApplied() const { return applied_.value; }
    // Keeps the widget's placement now as its portrait one, once (at Awake, or earlier when a
    // component before it on the object moves the widget as it wakes).
    void Capture();

private:
    // The RectTransform's own values (its scale and turn are not switched) and the text's size.
    RuntimeOnly<RectFields> portrait_;
    RuntimeOnly<float> portraitFontSize_;
    RuntimeOnly<bool> captured_;
    RuntimeOnly<bool> applied_;  // true while in the landscape placement
};

}  // namespace engine
