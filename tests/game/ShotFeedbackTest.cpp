// SPDX-License-Identifier: MIT
// How a shot's end looks and what it tells the player, on the real scene: a returning putt's
// burst is bigger and hotter than a holed putt's and the score swells more; once "Missed!" has
// gone the steer-back hint, in the words of the device, shows until the ball is back on the tee.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "fx/ScorePulse.h"
#include "tests/game/GameRig.h"

using engine::GameObject;

namespace {

class ShotFeedback : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.loaded());
        rig_.StartGame(GAME_MODES::TEN_SHOTS, 2);
        burst_ = rig_.game().returningPuttParticle;
        ASSERT_NE(burst_, nullptr);
        sceneBurst_ = HoleBurstLook::Of(*burst_);
        hint_ = rig_.engine().scene()->FindAny("Canvas/AllParent/InGame/SteerHint");
        ASSERT_NE(hint_, nullptr);
    }
    void Contact(const char* volume) {
        GameObject v(volume);
        rig_.game().OnBallContact(v);
    }
    // The largest size the score text reaches over the next second.
    float ScorePeak() {
        engine::Transform& t = rig_.game().TS_UI_ScoreText->transform();
        float peak = 0;
        for (int i = 0; i < 60; ++i) {
            rig_.Frames(1);
            peak = std::max(peak, t.localScale().x);
        }
        EXPECT_NEAR(t.localScale().x, 1.f, 1e-4f) << "the swell ends where it began";
        return peak;
    }
    bool HintShown() const {
        return hint_->ChildCount() > 0 && hint_->Child(0)->activeInHierarchy();
    }

    GameRig rig_;
    engine::ParticleSystem* burst_ = nullptr;
    HoleBurstLook sceneBurst_;
    GameObject* hint_ = nullptr;
};

TEST_F(ShotFeedback, AReturningPuttBurstsBiggerAndItsScoreSwellsMoreThanAHoledPutt) {
    MainScript& g = rig_.game();
    g.readyToShoot = false;
    Contact("holeTrigger1");
    EXPECT_EQ(burst_->burstCount, sceneBurst_.burstCount);
    float ordinary = ScorePeak();

    g.readyToShoot = false;
    g.ballMissed = true;
    Contact("holeTrigger2");
    EXPECT_EQ(burst_->burstCount, std::min(3 * sceneBurst_.burstCount, burst_->maxParticles));
    EXPECT_GE(burst_->burstCount, 2 * sceneBurst_.burstCount) << "the emitter has room for it";
    EXPECT_GT(burst_->startSpeedMax, sceneBurst_.startSpeedMax);
    float returning = ScorePeak();

    EXPECT_GT(ordinary, 1.1f) << "every gain swells the score";
    EXPECT_GT(returning, ordinary + 0.2f);
    // The next ordinary putt is ordinary again.
    g.readyToShoot = false;
    Contact("holeTrigger1");
    EXPECT_EQ(burst_->burstCount, sceneBurst_.burstCount);
    EXPECT_FALSE(burst_->additive) << "the burst is opaque, to show on the green";
}

TEST_F(ShotFeedback, TheSteerBackHintFollowsMissedAndNamesTheWayToSteerUntilTheBallIsBack) {
    MainScript& g = rig_.game();
    const GameObject& award = g.termsScriptComp->gameObject();
    struct Device {
        const char* name;
        bool sensor;
        const char* words;
    } devices[] = {{"desktop", false, "HOLD \u2190 \u2192 TO STEER IT BACK!"},
                   {"phone", true, "TILT TO STEER IT BACK!"}};
    for (const Device& d : devices) {
        SCOPED_TRACE(d.name);
        rig_.engine().input().tilt.hasSensor = d.sensor;
        rig_.Frames(2);
        EXPECT_FALSE(HintShown()) << "at the tee";
        g.readyToShoot = false;  // rolling
        rig_.Frames(2);
        EXPECT_FALSE(HintShown()) << "before the miss line";
        Contact("missedTrigger");
        rig_.Frames(2);
        ASSERT_TRUE(award.activeSelf());
        EXPECT_EQ(g.termsScriptComp->thisTextComp->text(), "Missed!");
        // One message at a time: the hint waits for "Missed!" to go.
        int frames = 0;
        while (award.activeSelf() && frames < 300) {
            EXPECT_FALSE(HintShown()) << "over \"Missed!\" at frame " << frames;
            rig_.Frames(1);
            ++frames;
        }
        ASSERT_FALSE(award.activeSelf());
        rig_.Frames(1);
        EXPECT_TRUE(HintShown());
        EXPECT_EQ(hint_->Find("Label")->GetComponent<engine::Text>()->text(), d.words);
        Contact("outCol");  // back on the tee
        rig_.Frames(2);
        EXPECT_FALSE(HintShown());
    }
}

TEST(ScorePulse, SwellsOnceAndEndsAtItsOwnSize) {
    EXPECT_FLOAT_EQ(ScorePulse::SizeAt(0.f, 0.4f, 0.5f), 1.f);
    EXPECT_FLOAT_EQ(ScorePulse::SizeAt(0.2f, 0.4f, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(ScorePulse::SizeAt(0.4f, 0.4f, 0.5f), 1.f);
    EXPECT_FLOAT_EQ(ScorePulse::SizeAt(0.2f, 0.f, 0.5f), 1.f) << "a zero length never divides";
}

}  // namespace

namespace {

TEST_F(ShotFeedback, GameOverNamesTheModeUnlessANewBestTakesItsPlace) {
    MainScript& g = rig_.game();
    struct Case {
        const char* what;
        int prevBest;
        bool modeShown;
    } cases[] = {{"no new best", 1000, true}, {"a new best", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig_.StartGame(GAME_MODES::TEN_SHOTS, 2);
        g.TS_prevBest = c.prevBest;
        g.TS_shotsLeft = 0;
        g.readyToShoot = false;
        Contact("outCol");  // the last shot missed: the game is over
        ASSERT_TRUE(g.bGameComplete);
        EXPECT_EQ(g.gmOvrModeText->text(), "10 SHOTS");
        EXPECT_EQ(g.gmOvrModeText->gameObject().activeSelf(), c.modeShown);
        EXPECT_EQ(g.gmOvrNewBestScore->activeSelf(), !c.modeShown);
    }
}

}  // namespace
