// SPDX-License-Identifier: MIT
// Sizes a panel to the text on it: each layout, before the panel is placed, its height becomes
// what makes the named text's rectangle exactly as tall as the text's lines at the width that
// rectangle gets. The text's own insets from the panel's edges are the padding, so a longer text,
// a larger font or a narrower panel grows the panel and never lets the words cross its edge.
// UiSystem calls Fit; the measure is redone only when the text or its width changes.
#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UiComponentBase.h"

namespace engine {

class Font;
class RectTransform;
class Text;

class FitToText : public ComponentBase<FitToText> {
public:
    static void Describe(ComponentType<FitToText>& t);

    // The text widget below the panel whose lines set its height; its rectangle must stretch
    // with the panel's height (anchors apart on Y).
    std::string text = "Text";
    // Canvas units the panel is never smaller than.
    float minHeight = 0;

    // Sets the height of `panel` (this object's rectangle) inside `parentRect`.
    void Fit(RectTransform& panel, const Rect& parentRect, const Font& font);

private:
    void Resolve();

    RuntimeOnly<Text*> text_;
    RuntimeOnly<RectTransform*> textRect_;
    RuntimeOnly<bool> resolved_;
};

}  // namespace engine
