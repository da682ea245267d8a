// SPDX-License-Identifier: MIT
// What each sound effect should sound like, checked as numbers: the direction of its pitch, where
// its energy sits in time, the bounces of the cup drops and how the three drops differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/soundgen/SignalMeasures.h"
#include "tools/soundgen/Effects.h"

namespace soundgen {
namespace {

// Turns the intended character of each effect into inequalities between rough measures, leaving
// room to retune a sound within them. Apart from the fallback test, which compares raw samples,
// each test makes its clips, folds them to mono and reads crossing rates, energy or envelope hits
// over chosen time windows. Those windows are converted with kRate, so the clips must be made at
// that rate.
constexpr int kRate = kEffectSampleRate;

double Seconds(const std::vector<float>& x) { return static_cast<double>(x.size()) / kRate; }

// Share of the clip's energy in its first `seconds`.
double EnergyShareBefore(const std::vector<float>& x, double seconds) {
    // Energy is the sum of squares, so half the amplitude adds a quarter as much. A cut past the
    // end gives 1; a silent clip gives 0/0, a NaN that fails the EXPECT_GT checks.
    double head = 0.0, all = 0.0;
    const size_t cut = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < x.size(); ++i) {
        const double e = static_cast<double>(x[i]) * x[i];
        all += e;
        if (i < cut) head += e;
    }
    return head / all;
}

TEST(Effects, TheMissToneFallsAndTheBonusArpeggioRises) {
    const std::vector<float> miss = test::ToMono(MakeMiss());
    const double missStart = test::ZeroCrossingHz(miss, kRate, 0.02, 0.1);
    // Counted back from the end so that the window follows the clip's length; the clip must last
    // at least 0.12 s or the start would be negative.
    const double missEnd =
        test::ZeroCrossingHz(miss, kRate, Seconds(miss) - 0.12, Seconds(miss) - 0.03);
    EXPECT_GT(missStart, 1.5 * missEnd) << missStart << " Hz -> " << missEnd << " Hz";
    EXPECT_GT(missEnd, 150.0);  // a tone, not a rumble

    const std::vector<float> bonus = test::ToMono(MakeBonus());
    const double bonusStart = test::ZeroCrossingHz(bonus, kRate, 0.01, 0.08);
    const double bonusMiddle = test::ZeroCrossingHz(bonus, kRate, 0.19, 0.26);
    const double bonusEnd =
        test::ZeroCrossingHz(bonus, kRate, Seconds(bonus) - 0.25, Seconds(bonus) - 0.05);
    EXPECT_LT(bonusStart, bonusMiddle);
    EXPECT_LT(bonusMiddle, bonusEnd);
    EXPECT_GT(bonusEnd, 1.7 * bonusStart) << "an octave-spanning arpeggio";
}

TEST(Effects, TheStrikeIsAShortBrightTick) {
    const std::vector<float> strike = test::ToMono(MakeStrike());
    EXPECT_GT(EnergyShareBefore(strike, 0.02), 0.85);
    // Over 5 ms each crossing is worth about 100 Hz, so 1500 Hz means roughly 15 crossings.
    EXPECT_GT(test::ZeroCrossingHz(strike, kRate, 0.0, 0.005), 1500.0);
    // The tiny body rings on after the transient, lower than the tick.
    EXPECT_GT(test::RmsDbfs(strike, kRate / 40, kRate / 25), -45.0);
    // The same 25 to 40 ms span as the level check above, which counts in samples. That check
    // matters here: a silent tail has no crossings and would pass this one at 0 Hz.
    EXPECT_LT(test::ZeroCrossingHz(strike, kRate, 0.025, 0.04),
              test::ZeroCrossingHz(strike, kRate, 0.0, 0.005));
}

TEST(Effects, TheButtonClickIsSoftAndShort) {
    const std::vector<float> click = test::ToMono(MakeButton());
    EXPECT_GT(EnergyShareBefore(click, 0.015), 0.9);
    EXPECT_LT(test::ZeroCrossingHz(click, kRate, 0.0, 0.01), 3000.0);  // no sharp hiss
}

TEST(Effects, TheThrowSwellsAndSweeps) {
    const std::vector<float> whoosh = test::ToMono(MakeThrow());
    const std::vector<double> env = test::Envelope(whoosh, kRate, 0.01);
    const size_t loudest =
        static_cast<size_t>(std::max_element(env.begin(), env.end()) - env.begin());
    // With 25 windows the peak must fall in windows 6 to 16, so neither an instant attack nor a
    // late swell passes.
    EXPECT_GT(loudest, env.size() / 5);
    EXPECT_LT(loudest, 7 * env.size() / 10);
    EXPECT_LT(env.front(), 0.1 * env[loudest]);
    EXPECT_LT(env.back(), 0.1 * env[loudest]);
    // Noise, band swept up then down: the crossing rate peaks in the middle.
    const double start = test::ZeroCrossingHz(whoosh, kRate, 0.01, 0.04);
    const double middle = test::ZeroCrossingHz(whoosh, kRate, 0.08, 0.13);
    const double end = test::ZeroCrossingHz(whoosh, kRate, 0.19, 0.23);
    // Both sides are needed: a band that only rose would pass the first check and fail the second.
    EXPECT_GT(middle, 1.3 * start);
    EXPECT_GT(middle, 1.3 * end);
}

TEST(Effects, EachCupDropBouncesAtLeastTwice) {
    for (int variant : {1, 2, 3}) {
        SCOPED_TRACE(variant);
        const std::vector<float> drop = test::ToMono(MakeBallPot(variant));
        const std::vector<double> env = test::Envelope(drop, kRate, 0.005);
        // A hit is a 5 ms window with at least 1.6 times the level of the one two windows earlier
        // and at least 15% of the loudest.
        const std::vector<double> hits = test::Onsets(env, 0.005, 1.6, 0.15);
        EXPECT_GE(hits.size(), 3u);
        ASSERT_FALSE(hits.empty());
        EXPECT_LT(hits.front(), 0.01);  // the first impact opens the clip
    }
}

TEST(Effects, TheThreeCupDropsDifferInPitchAndPattern) {
    std::vector<std::vector<float>> drops;
    std::vector<double> pitch;
    std::vector<std::vector<double>> hits;
    for (int variant : {1, 2, 3}) {
        drops.push_back(test::ToMono(MakeBallPot(variant)));
        pitch.push_back(test::ZeroCrossingHz(drops.back(), kRate, 0.01, 0.06));
        hits.push_back(test::Onsets(test::Envelope(drops.back(), kRate, 0.005), 0.005, 1.6, 0.15));
    }
    for (size_t a = 0; a < 3; ++a) {
        for (size_t b = a + 1; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << "ballPot" << a + 1 << " vs ballPot" << b + 1);
            // The absolute value also rejects an upside-down copy, which correlates at -1 yet
            // sounds the same.
            EXPECT_LT(std::fabs(test::Correlation(drops[a], drops[b])), 0.5);
            EXPECT_GT(std::fabs(pitch[a] - pitch[b]), 0.05 * std::max(pitch[a], pitch[b]));
            ASSERT_GE(hits[a].size(), 2u);
            ASSERT_GE(hits[b].size(), 2u);
            // Onset times step in 5 ms windows, so a shift of a single window is not enough.
            EXPECT_GT(std::fabs(hits[a][1] - hits[b][1]), 0.01) << "the first bounces land apart";
        }
    }
}

TEST(Effects, AnUnknownCupVariantFallsBackToTheFirst) {
    // 0 and 7 lie on either side of the variants 1 to 3. The exact comparison also needs repeated
    // calls to give identical samples.
    EXPECT_EQ(MakeBallPot(0).samples, MakeBallPot(1).samples);
    EXPECT_EQ(MakeBallPot(7).samples, MakeBallPot(1).samples);
}

}  // namespace
}  // namespace soundgen
