// SPDX-License-Identifier: MIT
// Lays a text out inside a widget's rectangle: font size, alignment on both axes, "\n" breaks,
// word wrap, line spacing, kerning and colour markup. The result is a list of glyph quads in the
// rectangle's own frame, kept by the Text widget and redone only when its text or layout changes;
// per frame the quads are only moved and tinted (UiMesh).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    float fontSize = 32;  // canvas units per em; menus use 28..96
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;       // break lines at the rectangle's width (between words if it can)
    bool richText = true;   // read colour markup
    float lineSpacing = 1;  // multiple of the font's line height
    // Leave out lines that do not fit inside the rectangle's height (a log aligned to the bottom
    // then shows its newest lines and drops the oldest above the top edge).
    bool clipLines = false;
};

struct LaidGlyph {
    float x0, y0, x1, y1;  // quad in the rectangle's frame
    float u0, v0, u1, v1;
    bool hasColor;  // markup colour; otherwise the text's own colour applies
    Color color;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    int lineCount = 0;
    // Size of the laid-out block (widest line, lines times line height), canvas units.
    Vector2 extent;
    // The pen after the last character: x, and the baseline of the last line (for a caret).
    Vector2 endPen;
    // Above and below the baseline of a line, canvas units (descent is negative).
    float ascent = 0, descent = 0;
};

// Replaces `out` with `text` laid out in `rect`. Reuses `out`'s storage.
void LayOutText(const Font& font, std::string_view text, const TextLayoutSettings& settings,
                const Rect& rect, TextLayoutResult& out);

}  // namespace engine
