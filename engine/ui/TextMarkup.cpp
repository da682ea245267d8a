// SPDX-License-Identifier: MIT
// UTF-8 decoding and the colour-markup parser.
#include "engine/ui/TextMarkup.h"

#include <string>

namespace engine {

namespace {

// Converts between UTF-8 bytes and code points and attaches markup colours on the way in.
// ParseStyledText walks the text once with a stack of open colours. A "<" that starts no accepted
// tag falls through to DecodeUtf8, which moves at least one byte, so the loop ends.
// ParseMarkupColor reads a tag's value through HexDigit or the name table. No state outlives a
// call.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

char32_t DecodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // Number of continuation bytes the lead byte announces; -1 for a stray continuation byte or an
    // impossible lead such as 0xFF.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // The sign test must come first: a negative count would wrap in the unsigned sum. A sequence
    // cut off by the end of the text also stops here, before s[i + k] could read past it.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits: mask 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded in its
            // own right next.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::optional<Color> ParseMarkupColor(std::string_view t) {
    // The size test keeps a lone quote mark from counting as both ends of a pair.
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
        t = t.substr(1, t.size() - 2);
    if (!t.empty() && t[0] == '#') {
        if (t.size() != 7 && t.size() != 9) return std::nullopt;
        unsigned v = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            int d = HexDigit(t[i]);
            if (d < 0) return std::nullopt;
            v = (v << 4) | unsigned(d);
        }
        // Six digits get full alpha in the low byte: #FF8000 becomes 0xFF8000FF. Eight digits
        // already fill all 32 bits.
        if (t.size() == 7) v = (v << 8) | 0xFF;
        return Color::Hex(v);
    }
    static constexpr struct {
        const char* name;
        unsigned rgba;
    } kNames[] = {
        {"white", 0xFFFFFFFF},  {"black", 0x000000FF},   {"red", 0xFF0000FF},
        {"green", 0x008000FF},  {"blue", 0x0000FFFF},    {"yellow", 0xFFFF00FF},
        {"orange", 0xFFA500FF}, {"grey", 0x808080FF},    {"gray", 0x808080FF},
        {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
    };
    for (const auto& n : kNames)
        if (EqualsNoCase(t, n.name)) return Color::Hex(n.rgba);
    return std::nullopt;
}

void ParseStyledText(std::string_view s, bool rich, std::vector<StyledChar>& out) {
    out.clear();
    std::vector<Color> stack;
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
                    // When the colour does not parse, i has not moved, so "<" and the rest of the
                    // tag come out as ordinary characters.
                    if (auto c = ParseMarkupColor(tag.substr(6))) {
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                } else if (EqualsNoCase(tag, "/color") && !stack.empty()) {
                    // Uncovers the enclosing span's colour, or none once the stack is empty.
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        StyledChar ch;
        ch.codepoint = DecodeUtf8(s, i);
        if (!stack.empty()) ch.color = stack.back();
        out.push_back(ch);
    }
}

}  // namespace engine
