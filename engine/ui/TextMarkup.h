// SPDX-License-Identifier: MIT
// Turns a widget's UTF-8 text into characters with colours. Colour markup is
// <color=#RRGGBBAA>...</color> (also #RRGGBB and a few colour names); spans nest. Malformed
// bytes become U+FFFD; a tag that does not parse, or a stray closing tag, stays as plain text, so
// odd input is shown rather than lost. Used by TextLayout whenever a text changes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct StyledChar {
    char32_t codepoint = 0;
    // Colour from markup; nullopt where the text's own colour applies.
    std::optional<Color> color;
};

// Replaces `out` with the characters of `utf8`; `rich` = false takes markup literally.
void ParseStyledText(std::string_view utf8, bool rich, std::vector<StyledChar>& out);

// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...); nullopt when it does not parse.
std::optional<Color> ParseMarkupColor(std::string_view text);

// Appends the UTF-8 form of `cp` (U+FFFD for values outside Unicode).
void AppendUtf8(char32_t cp, std::string& out);
// Decodes one character of `s` at `i` and moves `i` past it; malformed input gives U+FFFD and
// moves one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
