// SPDX-License-Identifier: MIT
// The game's own clips mixed the way play stacks them, read back from SDL's disk driver: a shot
// right after a miss, and a returning putt's bonus and cup sound over the music, stay under full
// scale; so do sounds that would sum far past it, while quiet ones pass untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/audio/AudioRig.h"

using namespace engine;
using namespace audiotest;

namespace {

constexpr int kFullScale = 32767;

// Copies a clip the build generated (an effect's WAV, a track's Ogg) into the rig's asset folder
// and loads it.
const AudioClip* GameClip(AudioRig& rig, const std::string& path) {
    const fs::path built = fs::path(PLOVARN_TEST_ASSETS) / "Resources";
    const std::string file = path + (fs::exists(built / (path + ".wav")) ? ".wav" : ".ogg");
    fs::path from = built / file;
    fs::path to = rig.Dir() / "Resources" / file;
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const AudioClip* clip = rig.audio().Load(path);
    EXPECT_GT(clip->length(), 0.f) << path;
    return clip;
}

TEST(GameMix, AShotAfterAMissAndABonusOverTheMusicNeverReachFullScale) {
    AudioRig rig("disk");
    const AudioClip* music = GameClip(rig, "Music/track1");
    const AudioClip* miss = GameClip(rig, "Sounds/miss");
    const AudioClip* strike = GameClip(rig, "Sounds/strike");
    const AudioClip* throwSound = GameClip(rig, "Sounds/throw");
    const AudioClip* bonus = GameClip(rig, "Sounds/bonus");
    const AudioClip* pot[] = {GameClip(rig, "Sounds/ballPot1"), GameClip(rig, "Sounds/ballPot2"),
                              GameClip(rig, "Sounds/ballPot3")};
    rig.MakeScene();
    rig.music().SetClip(music);
    rig.music().Play();  // at full volume, louder than the game ever plays it
    ASSERT_TRUE(rig.WaitForOutput(0.1));
    // The ball leaves play and the next shot follows at once.
    rig.fx().PlayOneShot(miss);
    ASSERT_TRUE(rig.WaitForOutput(0.05));
    rig.fx().PlayOneShot(strike);
    rig.fx().PlayOneShot(throwSound);
    ASSERT_TRUE(rig.WaitForOutput(0.2));
    // A returning putt: the bonus and a cup sound start in one frame; the other cup sounds too,
    // which no putt does, to leave a margin.
    rig.fx().PlayOneShot(bonus);
    for (const AudioClip* p : pot) rig.fx().PlayOneShot(p);
    ASSERT_TRUE(rig.WaitForOutput(0.9));
    auto out = rig.FinishAndReadOutput();

    EXPECT_GT(LoudestRms(out), 1000) << "the mix is heard";
    EXPECT_LT(Peak(out), kFullScale);
}

TEST(GameMix, SoundsSummingPastFullScaleAreBentUnderItAndQuietOnesPassUntouched) {
    AudioRig rig("disk");
    const AudioClip* loud = rig.Clip("loud", Level(0.3, 30000));
    const AudioClip* quiet = rig.Clip("quiet", Level(0.3, 12000));
    rig.MakeScene();
    rig.fx().PlayOneShot(quiet);
    ASSERT_TRUE(rig.WaitForOutput(0.4));
    // What was written up to now was mixed before the loud ones started.
    const uintmax_t loudFrom = rig.OutputBytes();
    for (int i = 0; i < 3; ++i) rig.fx().PlayOneShot(loud);
    ASSERT_TRUE(rig.WaitForOutput(0.4));
    auto out = rig.FinishAndReadOutput();

    // Three sounds at 30000 would make 90000; the limiter holds them under full scale and
    // still louder than any one of them.
    int peak = Peak(out);
    EXPECT_LT(peak, kFullScale);
    EXPECT_GT(peak, 30000);
    // The quiet one, alone, is mixed exactly as it is.
    ASSERT_GE(out.size(), loudFrom / kBytesPerSample);
    std::vector<int16_t> first(out.begin(),
                               out.begin() + static_cast<long>(loudFrom / kBytesPerSample));
    EXPECT_EQ(Peak(first), 12000);
}

}  // namespace
