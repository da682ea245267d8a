// SPDX-License-Identifier: MIT
// A text widget: the text and how it is laid out (size, alignment, wrap, line spacing, colour
// markup) and how it stands out (outline, shadow), with the palette's look as the default. The
// layout is redone only when the text, a layout setting or the rectangle's size changes; per
// frame its quads are only moved and tinted.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Palette.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Text : public UiComponentBase<Text, Graphic> {
public:
    static void Describe(ComponentType<Text>& t);
    Text();
    void Awake() override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Canvas units per em; menus use 28..96.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_.value; }
    void SetAlignment(TextAnchor a);
    void SetWrap(bool wrap);
    void SetRichText(bool rich);
    void SetLineSpacing(float spacing);

    // How the text stands out; changing these needs no new layout. Canvas units.
    float outlineWidth = palette::kTextOutlineWidth;
    Color outlineColor = palette::kTextOutline;
    Color shadowColor = palette::kTextShadow;  // alpha 0: no shadow
    Vector2 shadowOffset{0, -3};
    float shadowSoftness = 2;

    void Emit(UiDrawContext& ctx, const RectLayout& layout, const Affine2& toScreen) override;

    // Lays the text out now if anything changed (an input field's caret needs it early).
    const TextLayoutResult& EnsureLayout(const Font& font, const Rect& rect);
    const TextLayoutResult& laidOut() const { return laid_.value; }
    // The height its lines take laid out `width` canvas units wide: what a panel sized to its
    // text needs. Measured again only when the text, a layout setting or the width changes.
    float PreferredHeight(const Font& font, float width);
    // How many times the text has been laid out: for tests and the benchmark.
    int layoutCount() const { return layoutCount_.value; }

private:
    void ParseAlignment();
    // A change that needs a new layout and a new measure.
    void Invalidate();
    TextLayoutSettings Settings() const;

    std::string text_;
    float fontSize_ = 36;
    std::string alignmentName_ = "MiddleCenter";
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    bool clipLines_ = false;

    RuntimeOnly<TextAnchor> alignment_;
    RuntimeOnly<bool> alignmentParsed_;
    RuntimeOnly<TextLayoutResult> laid_;
    RuntimeOnly<bool> laidValid_;  // false: lay out on the next draw
    RuntimeOnly<Rect> laidRect_;
    RuntimeOnly<const Font*> laidFont_;
    RuntimeOnly<int> layoutCount_;
    // The last measure of PreferredHeight and what it was taken with.
    RuntimeOnly<TextLayoutResult> measured_;
    RuntimeOnly<bool> measuredValid_;  // false: measure again on the next call
    RuntimeOnly<float> measuredWidth_;
    RuntimeOnly<const Font*> measuredFont_;
};

// "UpperLeft" ... "LowerRight"; false when the name is not one of the nine.
bool ParseTextAnchor(std::string_view name, TextAnchor& out);

}  // namespace engine
