// SPDX-License-Identifier: MIT
// How the game writes numbers into texts: integers in plain decimal, floats in the general form
// with at most 7 significant digits and no trailing zeros (1.5 -> "1.5", 2 -> "2", 0.07 -> "0.07").
#pragma once

#include <string>

std::string FloatToText(float value);
std::string IntToText(int value);
// The tilt as the angle indicator shows it: rounded down to hundredths, then without its sign
// (-1.234 -> "1.24"). `rounded` receives the value rounded down, sign kept.
std::string AngleText(float tilt, float& rounded);
