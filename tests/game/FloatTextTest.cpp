// SPDX-License-Identifier: MIT
// Numbers as the game writes them into texts.
#include <gtest/gtest.h>

#include "game/FloatText.h"

namespace {

// Rounding goes down to hundredths, not towards zero: -1.234 becomes -1.24 and is shown as "1.24".
// The sign survives only in the rounded output.
TEST(FloatText, AngleTextRoundsDownThenDropsTheSign) {
    struct {
        float tilt;
        const char* text;
        float rounded;
    } cases[] = {
        {1.5f, "1.5", 1.5f},       {2.f, "2", 2.f},           {0.07f, "0.07", 0.07f},
        {-1.234f, "1.24", -1.24f}, {0.f, "0", 0.f},           {3.999f, "3.99", 3.99f},
        {-4.f, "4", -4.f},         {-0.001f, "0.01", -0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        // No row expects 99, so an output left unwritten fails.
        float rounded = 99;
        EXPECT_EQ(AngleText(c.tilt, rounded), c.text);
        EXPECT_NEAR(rounded, c.rounded, 1e-6f);
    }
}

// Large values are written without an exponent, and negative zero loses its sign.
TEST(FloatText, GeneralFormAndIntegers) {
    EXPECT_EQ(FloatToText(0.6f), "0.6");
    EXPECT_EQ(FloatToText(1234567.f), "1234567");
    EXPECT_EQ(FloatToText(-0.f), "0");
    EXPECT_EQ(IntToText(-12), "-12");
    EXPECT_EQ(IntToText(678), "678");
}

}  // namespace
