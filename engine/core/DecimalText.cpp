// SPDX-License-Identifier: MIT
#include "engine/core/DecimalText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

std::optional<float> ParseDecimal(std::string_view text) {
    // Longer than any float written out plainly; a longer text is not one the game wrote.
    char buffer[64];
    if (text.empty() || text.size() >= sizeof buffer) return std::nullopt;
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' ||
                             c == 'E' || c == 'i' || c == 'n' || c == 'f' || c == 'a' || c == 'I' ||
                             c == 'N' || c == 'F' || c == 'A' || c == '+';
        if (!allowed) return std::nullopt;
    }
    // A '+' only after an exponent, as from_chars reads it.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '+' && (i == 0 || (text[i - 1] != 'e' && text[i - 1] != 'E')))
            return std::nullopt;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(buffer, &end);
    if (end != buffer + text.size() || errno == ERANGE) return std::nullopt;
    return v;
}

}  // namespace engine
