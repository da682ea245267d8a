// SPDX-License-Identifier: MIT
// Line breaking and placement. Lines break at "\n", and when wrapping, before the word that
// would cross the right edge (inside a word only when the word alone is wider than the line).
// Blanks at a wrapped line's end do not count towards its width, so centred text stays centred.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/Font.h"

namespace engine {

namespace {

struct Line {
    size_t begin, end;  // characters [begin, end)
    float width;        // without trailing blanks
};

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// The advance of one character at `size`, with the kerning after `prev` (or none).
float Advance(const Font& font, const Glyph* prev, const Glyph& g, char32_t c, float size) {
    if (c == '\t') return font.Find(' ').advance * size * 4;
    return (g.advance + (prev ? font.Kerning(*prev, g) : 0.f)) * size;
}

float MeasureLine(const Font& font, const std::vector<StyledChar>& chars, size_t begin, size_t end,
                  float size) {
    while (end > begin && IsBlank(chars[end - 1].codepoint)) --end;
    float x = 0;
    const Glyph* prev = nullptr;
    for (size_t i = begin; i < end; ++i) {
        const Glyph& g = font.Find(chars[i].codepoint);
        x += Advance(font, prev, g, chars[i].codepoint, size);
        prev = &g;
    }
    return x;
}

}  // namespace

void LayOutText(const Font& font, std::string_view text, const TextLayoutSettings& s,
                const Rect& rect, TextLayoutResult& out) {
    out.glyphs.clear();
    out.lineCount = 0;
    out.extent = {};
    out.endPen = {};
    static thread_local std::vector<StyledChar> chars;
    static thread_local std::vector<Line> lines;
    ParseStyledText(text, s.richText, chars);
    lines.clear();
    const float size = s.fontSize > 0 ? s.fontSize : 0.f;
    if (size <= 0) return;
    const bool wrap = s.wrap && rect.width > 0;

    // Break into lines.
    size_t i = 0, n = chars.size();
    for (;;) {
        size_t begin = i, lastBlank = SIZE_MAX, end = n, next = n;
        bool hardBreak = false;
        float x = 0;
        const Glyph* prev = nullptr;
        for (; i < n; ++i) {
            char32_t c = chars[i].codepoint;
            if (c == '\n') {
                end = i;
                next = i + 1;
                hardBreak = true;
                break;
            }
            const Glyph& g = font.Find(c);
            float adv = Advance(font, prev, g, c, size);
            if (wrap && !IsBlank(c) && i > begin && x + adv > rect.width + 1e-3f) {
                if (lastBlank != SIZE_MAX) {
                    end = next = lastBlank;
                    while (next < n && IsBlank(chars[next].codepoint)) ++next;
                } else {
                    end = next = i;  // one word wider than the line: break inside it
                }
                break;
            }
            if (IsBlank(c) && i > begin && !IsBlank(chars[i - 1].codepoint)) lastBlank = i;
            x += adv;
            prev = &g;
        }
        lines.push_back({begin, end, MeasureLine(font, chars, begin, end, size)});
        // A text ending in "\n" has one more, empty line.
        if (next >= n && !hardBreak) break;
        i = next;
    }

    const float lineHeight = font.LineHeight() * size * s.lineSpacing;
    const float blockHeight =
        (lines.size() - 1) * lineHeight + (font.Ascent() - font.Descent()) * size;
    int vertical = static_cast<int>(s.alignment) / 3;    // 0 upper, 1 middle, 2 lower
    int horizontal = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    float top = vertical == 0   ? rect.yMax()
                : vertical == 1 ? rect.center().y + blockHeight * 0.5f
                                : rect.y + blockHeight;
    float baseline = top - font.Ascent() * size;

    float widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
        float x = horizontal == 0   ? rect.x
                  : horizontal == 1 ? rect.center().x - line.width * 0.5f
                                    : rect.xMax() - line.width;
        const Glyph* prev = nullptr;
        bool outside = s.clipLines && (baseline + font.Ascent() * size > rect.yMax() + 0.5f ||
                                       baseline + font.Descent() * size < rect.y - 0.5f);
        for (size_t k = outside ? line.end : line.begin; k < line.end; ++k) {
            char32_t c = chars[k].codepoint;
            const Glyph& g = font.Find(c);
            if (prev && c != '\t') x += font.Kerning(*prev, g) * size;
            if (g.visible && !IsBlank(c) && c >= 0x20) {
                LaidGlyph q;
                q.x0 = x + g.x0 * size;
                q.x1 = x + g.x1 * size;
                q.y0 = baseline + g.y0 * size;
                q.y1 = baseline + g.y1 * size;
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                q.hasColor = chars[k].color.has_value();
                q.color = chars[k].color.value_or(Color{});
                out.glyphs.push_back(q);
            }
            x += c == '\t' ? font.Find(' ').advance * size * 4 : g.advance * size;
            prev = &g;
        }
        out.endPen = {x, baseline};
        baseline -= lineHeight;
    }
    out.lineCount = static_cast<int>(lines.size());
    out.extent = {widest, blockHeight};
    out.ascent = font.Ascent() * size;
    out.descent = font.Descent() * size;
}

}  // namespace engine
