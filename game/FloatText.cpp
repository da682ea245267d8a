// SPDX-License-Identifier: MIT
#include "game/FloatText.h"

#include <cmath>
#include <cstdio>
#include <string_view>

// Turns numbers into display text without trailing zeros, and AngleText reuses FloatToText.
std::string FloatToText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    // A negative zero reads as a plain 0.
    if (std::string_view(buf) == "-0") return std::string(1, '0');
    return std::string(buf);
}

std::string IntToText(int value) { return std::to_string(value); }

std::string AngleText(float tilt, float& rounded) {
    // Floor moves negatives away from zero: -1.234 becomes -123.4, then -124, so -1.24.
    rounded = std::floor(tilt * 100.f) / 100.f;
    return FloatToText(std::fabs(rounded));
}
