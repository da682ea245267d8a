// SPDX-License-Identifier: MIT
// The course plays well: real shots on the real scene with real physics, fired by taps at the
// swinging aim, without drawing. A straight putt drops, every hole can be holed from the tee,
// every shot ends on its own, a ball past the holes comes back to be steered in, and a fast ball
// goes through nothing solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "tests/game/GameRig.h"

using engine::Vector3;

namespace {

GameRig::Options Quick(uint32_t seed = 1) {
    GameRig::Options o;
    o.widgets = false;
    o.seed = seed;
    return o;
}

struct ShotResult {
    bool ended = false;
    bool holed = false;
    bool returning = false;  // holed after crossing the miss line
    bool crossedMissLine = false;
    bool cameBack = false;  // crossed the miss line and then back towards the tee
    float maxZ = -100;
    float minY = 100;
    float nearestObstacle = 100;  // closest the ball's centre came to the obstacle's axis
    float seconds = 0;
};

struct Tally {
    int shots = 0, ended = 0, holed = 0, crossed = 0, cameBack = 0, returning = 0;
    float longest = 0;
    float lowest = 100;
    float farthest = -100;
    float nearestObstacle = 100;
};

class Course : public testing::Test {
protected:
    Course() : rig_(Quick(7)) { rig_.game().tutorialActive = false; }

    MainScript& g() { return rig_.game(); }

    // Fires at `aim` degrees and follows the ball until it is back on the tee. With `steer`, a
    // returning ball is steered towards the nearest counted hole by the tilt.
    ShotResult Shoot(float aim, bool steer = false, bool parkObstacle = false) {
        ShotResult r;
        int putts = g().totalPutts, returning = g().totalReturningPutts;
        float missZ = g().missedTriggerObjPose->position().z;
        if (!rig_.ShootAt(aim, parkObstacle)) return r;
        int frames = 0;
        bool left = false;
        while (!g().readyToShoot && frames < 60 * 30) {
            Vector3 p = g().ballPose->position();
            r.maxZ = std::max(r.maxZ, p.z);
            if (std::fabs(p.x) > 5.8f || p.z < -2.5f) left = true;  // off the green: out of play
            if (!left && p.z > 0 && p.z < 49) r.minY = std::min(r.minY, p.y);
            Vector3 m = g().mushroomObjPose->position();
            if (p.y > m.y && p.y < m.y + 2.6f)
                r.nearestObstacle = std::min(r.nearestObstacle, std::hypot(p.x - m.x, p.z - m.z));
            if (p.z > missZ) r.crossedMissLine = true;
            if (r.crossedMissLine && p.z < missZ - 1) r.cameBack = true;
            rig_.engine().input().tilt.scripted = steer && g().ballMissed ? SteerTilt() : 0.f;
            rig_.Frames(1);
            ++frames;
        }
        rig_.engine().input().tilt.scripted = 0.f;
        r.seconds = frames / 60.f;
        r.ended = g().readyToShoot;
        r.holed = g().totalPutts > putts || g().totalReturningPutts > returning;
        r.returning = g().totalReturningPutts > returning;
        return r;
    }

    float SteerTilt() {
        Vector3 ball = g().ballPose->position();
        int holes = g().selectedLevel == 2 ? 3 : 1;
        float best = 1e9f, targetX = 0;
        for (int h = 0; h < holes; ++h) {
            Vector3 p = g().particlePosArr[static_cast<size_t>(h)]->transform().position();
            float d = std::fabs(p.z - ball.z);
            if (d < best) {
                best = d;
                targetX = p.x;
            }
        }
        float vx = g().ballBody->velocity().x;
        return engine::Mathf::Clamp((targetX - ball.x) * 0.08f - vx * 0.1f, -1.f, 1.f);
    }

    // Shots with a random aim phase, tilt and obstacle phase; the ball is never touched.
    Tally RandomShots(int count, bool steer, int level) {
        Tally t;
        engine::RandomStream random(7);
        rig_.StartGame(GAME_MODES::TEN_SHOTS, level);
        for (int i = 0; i < count; ++i) {
            if (g().bGameComplete || g().TS_shotsLeft <= 0)
                rig_.StartGame(GAME_MODES::TEN_SHOTS, level);
            rig_.SetTilt(random.Range(-4.f, 4.f));
            g().mushroomPosX = random.Range(-2.f, 15.f);
            g().mushroomPosPinPongDir = random.Range(0, 2) ? 1 : -1;
            // A random wait puts the aim's swing at a random phase.
            rig_.Frames(random.Range(0, 240));
            ShotResult r = Shoot(random.Range(-35.f, 35.f), steer);
            ++t.shots;
            t.ended += r.ended;
            t.holed += r.holed;
            t.crossed += r.crossedMissLine;
            t.cameBack += r.cameBack;
            t.returning += r.returning;
            t.longest = std::max(t.longest, r.seconds);
            t.lowest = std::min(t.lowest, r.minY);
            t.farthest = std::max(t.farthest, r.maxZ);
            t.nearestObstacle = std::min(t.nearestObstacle, r.nearestObstacle);
        }
        return t;
    }

    // A fixed tilt and, at the tap, the obstacle out of the way.
    ShotResult Clear(float tilt, float aim) {
        rig_.SetTilt(tilt);
        return Shoot(aim, false, true);
    }

    GameRig rig_;
};

TEST_F(Course, StraightPuttDropsIntoTheOneHole) {
    rig_.StartGame(GAME_MODES::TEN_SHOTS, 1);
    ShotResult r = Clear(0, 0);
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.holed) << "max z " << r.maxZ;
    EXPECT_FALSE(r.crossedMissLine);
    EXPECT_EQ(g().TS_score, 1);
}

TEST_F(Course, EveryHoleOfTheThreeHoleCourseCanBeHoledFromTheTee) {
    rig_.StartGame(GAME_MODES::IN_A_ROW, 2);
    // Which hole dropped is told by the points it scored.
    std::vector<float> holedAt[4];
    for (float aim = -35; aim <= 35; aim += 1.0f) {
        int before = g().IAR_score;
        ShotResult r = Clear(0, aim);
        ASSERT_TRUE(r.ended) << aim;
        int points = g().IAR_score - before;
        if (r.holed && !r.returning && points >= 1 && points <= 3) holedAt[points].push_back(aim);
        if (g().bGameComplete) rig_.StartGame(GAME_MODES::IN_A_ROW, 2);
    }
    for (int h = 1; h <= 3; ++h) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(holedAt[h].empty()) << "no aim within 35 degrees holes hole " << h;
    }
}

TEST_F(Course, EveryShotEndsByItselfAndNothingSolidIsPassedThrough) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Tally t = RandomShots(150, false, level);
        EXPECT_EQ(t.ended, t.shots) << "a shot hung for 30 s";
        EXPECT_LT(t.longest, 30.f);
        // Over the green the ball is never below its cups' bottoms, never past its level's
        // bank and never inside the obstacle (radius 1.05 plus the ball's 0.5).
        EXPECT_GT(t.lowest, -1.1f);
        EXPECT_LT(t.farthest, level == 1 ? 33.f : 52.f);
        EXPECT_GT(t.nearestObstacle, 0.9f);
        EXPECT_GT(t.holed, 0);
    }
}

TEST_F(Course, BallsPastTheHolesComeBackAndSomeAreSteeredIn) {
    // On the one-hole course many shots run past the hole; on the three-hole course the tilt
    // takes most balls off the side long before the far bank, so only a few get there.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Tally t = RandomShots(level == 1 ? 120 : 300, true, level);
        RecordProperty("level" + std::to_string(level) + "_crossed_cameBack_returning",
                       std::to_string(t.crossed) + "/" + std::to_string(t.cameBack) + "/" +
                           std::to_string(t.returning));
        ASSERT_GT(t.crossed, level == 1 ? 10 : 2);
        EXPECT_GT(t.cameBack * 2, t.crossed) << "most come back across the miss line";
        if (level == 1) {
            EXPECT_GT(t.returning, 0) << "a returning putt";
        }
    }
}

TEST_F(Course, FastBallStopsAtEitherBank) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        rig_.StartGame(GAME_MODES::TEN_SHOTS, level);
        // Past the holes, straight into the bank: it never gets over it and comes back.
        int banked = 0;
        for (float aim : {3.f, -3.f, 6.f, -6.f}) {
            SCOPED_TRACE(aim);
            ShotResult r = Clear(0, aim);
            EXPECT_TRUE(r.ended);
            if (r.holed) continue;
            ++banked;
            EXPECT_TRUE(r.crossedMissLine) << "max z " << r.maxZ;
            EXPECT_TRUE(r.cameBack) << "max z " << r.maxZ;
            EXPECT_LT(r.maxZ, level == 1 ? 33.f : 52.f) << "through the bank";
        }
        EXPECT_GE(banked, 2);
    }
}

}  // namespace
