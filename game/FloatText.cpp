#include "game/FloatText.h"

#include <cmath>
#include <cstdio>

std::string FloatToText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

std::string IntToText(int value) { return std::to_string(value); }

std::string AngleText(float tilt, float& rounded) {
    rounded = std::floor(tilt * 100.f) / 100.f;
    return FloatToText(std::fabs(rounded));
}
