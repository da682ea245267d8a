// SPDX-License-Identifier: MIT
#include "engine/core/TextEscape.h"

#include <cstdint>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at `s[i]` (no overlongs, no surrogates, at most
// U+10FFFF), or 0 when the byte there does not start one.
size_t Utf8SequenceLength(std::string_view s, size_t i, uint32_t& codePoint) {
    // char may be signed; without the cast, bytes from 0x80 up would turn negative and fail the
    // comparisons.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    size_t length;
    uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The mask keeps the lead byte's payload bits; minimum is the smallest code point that
        // needs this length, so C0 80, which decodes to 0, is rejected below as overlong.
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void AppendHexEscapes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t n = Utf8SequenceLength(text, i, cp);
        if (n == 0) {
            // Only one byte is given up, then decoding restarts at the next, so readable text
            // after a broken lead survives: E2 41 becomes \xE2A.
            AppendHexEscapes(out, text.substr(i, 1));
            ++i;
            continue;
        }
        // The backslash is escaped too, so a backslash followed by n in the input cannot be
        // mistaken for an escaped line break.
        if (cp == '\n')
            out += "\\n";
        else if (cp == '\r')
            out += "\\r";
        else if (cp == '\t')
            out += "\\t";
        else if (cp == '\\')
            out += "\\\\";
        else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 ||
                 cp == 0x2029)
            AppendHexEscapes(out, text.substr(i, n));
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace engine
