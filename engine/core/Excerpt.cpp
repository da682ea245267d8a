// SPDX-License-Identifier: MIT
// Escaping walks the text as UTF-8: a well-formed sequence of a printable character is kept as
// it is (names with accents stay readable), anything else becomes \xNN.
#include "engine/core/Excerpt.h"

#include <cstdint>

namespace engine {
namespace {

// Length of the well-formed, printable UTF-8 sequence at the start of `s`; 0 when there is none.
std::size_t PrintableSequence(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = b(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        n = 2, cp = lead & 0x1f;
    else if (lead >= 0xe0 && lead <= 0xef)
        n = 3, cp = lead & 0x0f;
    else if (lead >= 0xf0 && lead <= 0xf4)
        n = 4, cp = lead & 0x07;
    else
        return 0;
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3f);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    const bool c1Control = cp >= 0x80 && cp < 0xa0;
    if (overlong || surrogate || c1Control || cp > 0x10ffff) return 0;
    return n;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\\': out += "\\\\"; return;
        default: break;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    const auto u = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += kHex[u >> 4];
    out += kHex[u & 15];
}

// Appends at most `maxChars` characters of `text`; returns false when some were left out.
bool AppendPrintable(std::string& out, std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars == maxChars) return false;
        const std::size_t n = text[i] == '\\' ? 0 : PrintableSequence(text.substr(i));
        if (n == 0) {
            AppendEscaped(out, text[i]);
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
        ++chars;
    }
    return true;
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t maxChars) {
    std::string out = "'";
    const bool whole = AppendPrintable(out, text, maxChars);
    out += '\'';
    if (!whole) out += "...";
    return out;
}

std::string Printable(std::string_view text) {
    std::string out;
    AppendPrintable(out, text, text.size());
    return out;
}

}  // namespace engine
