// SPDX-License-Identifier: MIT
// Text fields, change tracking and drawing.
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
// The order must match the values of TextAnchor, because the index is cast to the enum when
// parsing and back again in SetAlignment: "MiddleRight" at index 5 becomes the anchor with value
// 5.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
}

// Matches the whole name, case included. On failure `out` keeps what it held, which ParseAlignment
// relies on for its fallback.
bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
    for (int i = 0; i < 9; ++i)
        if (name == kAnchorNames[i]) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    return false;
}

void Text::Describe(ComponentType<Text>& t) {
    t.Field("text", &Text::text_);
    t.Field("color", MemberOf<Text>(&Graphic::color));
    t.Field("fontSize", &Text::fontSize_);
    t.Field("alignment", &Text::alignmentName_);
    t.Field("wrap", &Text::wrap_);
    t.Field("richText", &Text::richText_);
    t.Field("lineSpacing", &Text::lineSpacing_);
    t.Field("clipLines", &Text::clipLines_);
    t.Field("outlineWidth", &Text::outlineWidth);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("shadowColor", &Text::shadowColor);
    t.Field("shadowOffset", &Text::shadowOffset);
    t.Field("shadowSoftness", &Text::shadowSoftness);
    t.Field("raycastTarget", MemberOf<Text>(&Graphic::raycastTarget));
}

Text::Text() { color = palette::kText; }

void Text::Awake() { ParseAlignment(); }

void Text::ParseAlignment() {
    // Set before the name is checked, so an unknown name is logged once here and not again by each
    // later layout or measure.
    alignmentParsed_.value = true;
    alignment_.value = TextAnchor::MiddleCenter;
    if (!ParseTextAnchor(alignmentName_, alignment_.value))
        Log::Error("Text on \"" + gameObject().Path() + "\": unknown alignment \"" +
                   alignmentName_ + "\"; using MiddleCenter");
}

void Text::SetText(std::string_view text) {
    // Setting the same text again keeps both cached results, so a caller may repeat it without
    // causing a new layout.
    if (text == text_) return;
    text_.assign(text);
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Invalidate();
}

void Text::SetAlignment(TextAnchor a) {
    // The name is kept in step with the value because Awake parses it again regardless of the
    // flag; a stale name would undo an alignment set before then.
    alignmentName_ = kAnchorNames[static_cast<int>(a)];
    alignment_.value = a;
    alignmentParsed_.value = true;
    Invalidate();
}

void Text::SetWrap(bool wrap) {
    wrap_ = wrap;
    Invalidate();
}

void Text::SetRichText(bool rich) {
    richText_ = rich;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Invalidate();
}

// Drops only the validity flags: laidOut() goes on returning the previous result until
// EnsureLayout runs again.
void Text::Invalidate() {
    laidValid_.value = false;
    measuredValid_.value = false;
}

// Measures into a result of its own, so asking for a height disturbs neither the layout being
// drawn nor layoutCount().
float Text::PreferredHeight(const Font& font, float width) {
    if (!alignmentParsed_.value) ParseAlignment();
    if (!measuredValid_.value || measuredFont_.value != &font || measuredWidth_.value != width) {
        TextLayoutSettings s = Settings();
        s.clipLines = false;  // every line counts, however tall the rectangle is now
        LayOutText(font, text_, s, Rect{0, 0, width, 0}, measured_.value);
        measuredValid_.value = true;
        measuredFont_.value = &font;
        measuredWidth_.value = width;
    }
    return measured_.value.extent.y;
}

// Reads the parsed alignment, so callers must have run ParseAlignment first, as EnsureLayout and
// PreferredHeight both do.
TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    s.fontSize = fontSize_;
    s.alignment = alignment_.value;
    s.wrap = wrap_;
    s.richText = richText_;
    s.clipLines = clipLines_;
    s.lineSpacing = lineSpacing_;
    return s;
}

const TextLayoutResult& Text::EnsureLayout(const Font& font, const Rect& rect) {
    if (!alignmentParsed_.value) ParseAlignment();
    // The font is compared by address and the rectangle by value; a difference in either one
    // redoes the layout even when no setter was called.
    if (laidValid_.value && laidFont_.value == &font && laidRect_.value == rect) return laid_.value;
    LayOutText(font, text_, Settings(), rect, laid_.value);
    laidValid_.value = true;
    laidFont_.value = &font;
    laidRect_.value = rect;
    ++layoutCount_.value;
    return laid_.value;
}

void Text::Emit(UiDrawContext& ctx, const RectLayout& layout, const Affine2& toScreen) {
    if (!ctx.font) return;
    const TextLayoutResult& laid = EnsureLayout(*ctx.font, layout.rect);
    // Tint, alpha, effects and the screen transform are applied while adding to the mesh, so
    // animating them leaves the cached layout valid.
    Color c = color * stateTint();
    TextEffects fx;
    fx.outlineWidth = outlineWidth;
    fx.outlineColor = outlineColor;
    fx.shadowColor = shadowColor;
    fx.shadowOffset = shadowOffset;
    fx.shadowSoftness = shadowSoftness;
    ctx.mesh.AddText(toScreen, laid, *ctx.font, fontSize_, c, layout.alpha, fx);
}

}  // namespace engine
