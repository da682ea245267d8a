// SPDX-License-Identifier: MIT
// The last step of every clip: fades to exact zero, the target peak or loudness, and rounding to
// 16 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/soundgen/Mastering.h"

namespace soundgen {
namespace {

TEST(Mastering, FadesReachExactZeroAtBothEnds) {
    std::vector<float> x(1000, 0.5f);
    ApplyEdgeFades(x, 1000.0f, 0.05f, 0.1f);
    EXPECT_EQ(x.front(), 0.0f);
    EXPECT_LT(std::fabs(x.back()), 1e-3f);
    EXPECT_FLOAT_EQ(x[500], 0.5f);          // the middle is untouched
    EXPECT_LT(x[10], x[40]);                // rising into the clip
    EXPECT_GT(x[1000 - 90], x[1000 - 10]);  // falling out of it
}

TEST(Mastering, FadesLongerThanTheClipStayInsideIt) {
    std::vector<float> x(10, 1.0f);
    ApplyEdgeFades(x, 1000.0f, 1.0f, 1.0f);  // both fades would be 1000 samples
    for (float v : x) EXPECT_LE(std::fabs(v), 1.0f);
    EXPECT_EQ(x.front(), 0.0f);
    std::vector<float> empty;
    ApplyEdgeFades(empty, 1000.0f, 0.1f, 0.1f);
    EXPECT_TRUE(empty.empty());
}

TEST(Mastering, NormalisesThePeakToTheTarget) {
    std::vector<float> x = {0.0f, 0.1f, -0.25f, 0.2f};
    NormalisePeak(x, -3.0f);
    EXPECT_NEAR(20.0 * std::log10(Peak(x)), -3.0, 1e-4);
    EXPECT_LT(x[2], 0.0f);                 // sign kept
    EXPECT_NEAR(x[1] / x[3], 0.5f, 1e-6);  // shape kept
}

TEST(Mastering, SilenceStaysSilentAndFinite) {
    std::vector<float> x(100, 0.0f);
    NormalisePeak(x, -3.0f);
    for (float v : x) EXPECT_EQ(v, 0.0f);
}

std::vector<float> Tone(double hz, double amplitude, double seconds, int rate) {
    std::vector<float> x(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] =
            static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return x;
}

TEST(Mastering, LoudnessOfAReferenceToneAtEitherRate) {
    // A 997 Hz sine at -20 dBFS reads about -23 LUFS on a BS.1770 meter, at either rate.
    for (int rate : {32000, 44100}) {
        SCOPED_TRACE(rate);
        const double reference = ShortTermLoudness(Tone(997, 0.1, 2.0, rate), rate);
        EXPECT_NEAR(reference, -23.0, 0.3);
        // Below 38 Hz the ear hears little and the meter agrees.
        EXPECT_LT(ShortTermLoudness(Tone(20, 0.1, 2.0, rate), rate), -30.0);
        // A tenth of the window counts as padded with silence: 10 dB less.
        EXPECT_NEAR(ShortTermLoudness(Tone(997, 0.1, 0.04, rate), rate), reference - 10.0, 0.1);
    }
    EXPECT_TRUE(std::isinf(ShortTermLoudness(std::vector<float>(4000, 0.0f), 44100)));
}

TEST(Mastering, LoudnessMatchingReachesTheTargetUnderThePeakCeiling) {
    std::vector<float> tone = Tone(997, 0.5, 1.0, 44100);
    NormaliseLoudness(tone, 44100, -30.0f, -1.0f);
    EXPECT_NEAR(ShortTermLoudness(tone, 44100), -30.0, 0.05);
    // A short tick cannot be made that loud: it stops with its peak at the ceiling.
    std::vector<float> tick = Tone(997, 0.1, 0.01, 44100);
    NormaliseLoudness(tick, 44100, -10.0f, -1.0f);
    EXPECT_NEAR(20.0 * std::log10(Peak(tick)), -1.0, 1e-3);
    EXPECT_LT(ShortTermLoudness(tick, 44100), -10.0);
}

TEST(Mastering, RoundsToSixteenBitsAndHoldsAtFullScale) {
    const PcmBuffer pcm =
        ToPcm({0.0f, 1.0f, -1.0f, 1.7f, -3.0f, 0.5f, -0.5f, 1.0f / 32767.0f}, 32000, 1);
    EXPECT_EQ(pcm.sampleRate, 32000);
    EXPECT_EQ(pcm.channels, 1);
    const std::vector<int16_t> expected = {0, 32767, -32767, 32767, -32767, 16384, -16383, 1};
    EXPECT_EQ(pcm.samples, expected);
}

}  // namespace
}  // namespace soundgen
