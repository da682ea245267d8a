// SPDX-License-Identifier: MIT
// The decimal reader scripts and settings go through: exactly the texts std::from_chars would
// take, whatever library the build has.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/DecimalText.h"

namespace {

// An empty value means that the reader must refuse the text, which is different from reading it as
// 0.
struct Case {
    std::string_view text;
    std::optional<float> value;
};

TEST(DecimalText, ReadsWhatFromCharsReadsAndNothingElse) {
    // The whole text must be a number: blanks, a plus sign, a suffix or an unfinished exponent
    // refuse it. 1e99 is well formed but beyond a float's largest value, about 3.4e38.
    const Case cases[] = {
        {"0", 0.f},
        {"-0.5", -0.5f},
        {"1.25", 1.25f},
        {".5", 0.5f},
        {"3.", 3.f},
        {"1e3", 1000.f},
        {"2.5E-1", 0.25f},
        {"1e+2", 100.f},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5f", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"1e99", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const std::optional<float> got = engine::ParseDecimal(c.text);
        // Stops on a mismatch, so both sides hold a value when they are compared below.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.value);
        }
    }
}

TEST(DecimalText, ReadsOnlyTheGivenCharactersOfALongerBuffer) {
    const char text[] = "12.5 and more";
    // The view covers "12.5" with no terminator after it; reading on would meet the blank and
    // fail.
    EXPECT_EQ(engine::ParseDecimal(std::string_view(text, 4)), std::optional<float>(12.5f));
}

TEST(DecimalText, InfinityAndNanAreLeftToTheCaller) {
    // Both words parse, so a caller that needs a finite number must check for itself.
    EXPECT_TRUE(std::isinf(*engine::ParseDecimal("inf")));
    EXPECT_TRUE(std::isnan(*engine::ParseDecimal("nan")));
}

}  // namespace
