// SPDX-License-Identifier: MIT
// What the mixer actually writes, read back from SDL's disk driver: a one-shot is heard once
// and whole, overlapping one-shots add up instead of cutting each other, volumes scale the
// samples (0 mixes silence), and a volume change reaches a sounding voice at once.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/audio/AudioRig.h"

using namespace engine;
using namespace audiotest;

namespace {

TEST(AudioMix, OneShotOfAToneIsMixedOnceAndWhole) {
    AudioRig rig("disk");
    ASSERT_FALSE(rig.audio().IsSilent());
    ASSERT_EQ(rig.audio().Frequency(), kRate);
    ASSERT_EQ(rig.audio().SpeakerChannels(), kSpeakers);
    const AudioClip* tone = rig.Clip("tone", Sine(0.25, 440, 10000));
    rig.MakeScene();
    rig.Frames(2);
    rig.fx().PlayOneShot(tone);
    ASSERT_TRUE(rig.WaitForOutput(0.5));
    auto out = rig.FinishAndReadOutput();

    // A 440 Hz sine of amplitude 10000 has an RMS of about 7071.
    EXPECT_GT(LoudestRms(out), 6000);
    EXPECT_LE(Peak(out), 10000);
    // Heard for the clip's length: not looped, not cut short.
    double heard = double(SoundingSpanFrames(out)) / kRate;
    EXPECT_NEAR(heard, 0.25, 0.002);
}

TEST(AudioMix, OverlappingOneShotsAddUpInsteadOfCuttingEachOther) {
    AudioRig rig("disk");
    // Like the strike and the throw of a shot: two sounds in the same frame on one source.
    const AudioClip* strike = rig.Clip("strike", Level(0.3, 3000));
    const AudioClip* throwSound = rig.Clip("throw", Level(0.3, 5000));
    rig.MakeScene();
    rig.fx().PlayOneShot(strike);
    rig.fx().PlayOneShot(throwSound);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 2);
    rig.Frames(1);
    // The same clip again, over itself.
    rig.fx().PlayOneShot(strike);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 3);
    ASSERT_TRUE(rig.WaitForOutput(0.6));
    auto out = rig.FinishAndReadOutput();
    // All three at once: 3000 + 5000 + 3000.
    EXPECT_EQ(Peak(out), 11000);
}

struct VolumeCase {
    const char* name;
    float sourceVolume;
    float scale;
    int expectedPeak;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class AudioMixVolume : public testing::TestWithParam<VolumeCase> {};

TEST_P(AudioMixVolume, OneShotLevelIsSourceVolumeTimesScale) {
    const VolumeCase& c = GetParam();
    AudioRig rig("disk");
    const AudioClip* level = rig.Clip("level", Level(0.1, 8000));
    rig.MakeScene();
    rig.fx().SetVolume(c.sourceVolume);
    rig.fx().PlayOneShot(level, c.scale);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 1) << "a silent one-shot still plays";
    ASSERT_TRUE(rig.WaitForOutput(0.3));
    EXPECT_EQ(Peak(rig.FinishAndReadOutput()), c.expectedPeak);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMixVolume,
                         testing::Values(VolumeCase{"Full", 1.f, 1.f, 8000},
                                         VolumeCase{"HalfSource", 0.5f, 1.f, 4000},
                                         VolumeCase{"QuarterScale", 1.f, 0.25f, 2000},
                                         VolumeCase{"SourceAtZeroMixesSilence", 0.f, 1.f, 0},
                                         VolumeCase{"ScaleAtZeroMixesSilence", 1.f, 0.f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMix, VolumeChangeReachesTheSoundingTrackAtOnceAndItPlaysOn) {
    AudioRig rig("disk");
    const AudioClip* track = rig.Clip("track", Level(0.2, 6000));
    rig.MakeScene();
    rig.music().loop = true;  // so it is certainly still sounding when the volume drops
    rig.music().SetClip(track);
    rig.music().Play();
    ASSERT_TRUE(rig.WaitForOutput(0.3));
    uintmax_t loudUntil = rig.OutputBytes();
    rig.music().SetVolume(0);
    uintmax_t quietAfter = rig.OutputBytes();
    EXPECT_TRUE(rig.music().isPlaying()) << "at volume 0 the track plays on, unheard";
    ASSERT_TRUE(rig.WaitForOutput(0.5));
    EXPECT_TRUE(rig.music().isPlaying());
    auto out = rig.FinishAndReadOutput();
    ASSERT_GT(out.size(), loudUntil / kBytesPerSample);
    std::vector<int16_t> before(out.begin(),
                                out.begin() + static_cast<long>(loudUntil / kBytesPerSample));
    EXPECT_EQ(Peak(before), 6000);
    // Past the buffer being mixed when the volume changed and the one still held in the file's
    // write buffer, all is silence.
    size_t settle = 4 * 1024 * kSpeakers;
    ASSERT_GT(out.size(), quietAfter / kBytesPerSample + settle);
    EXPECT_EQ(Peak(out, quietAfter / kBytesPerSample + settle), 0);
}

}  // namespace
