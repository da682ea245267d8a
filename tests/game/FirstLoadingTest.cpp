// SPDX-License-Identifier: MIT
// The first-loading overlay and the consent query, against a real HTTP server on 127.0.0.1: the
// overlay's state at the 4 s decision and the stored consent flag for each kind of reply, the
// later launches, and the name's fade-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/GameRig.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using Reply = LocalHttpServer::Reply;
// What the player sees, as StateOf reads it from two objects; Loading is the parent showing
// without its consent group.
enum class Overlay { Loading, Consent, Hidden };
// When the server's reply reaches the game: before the 4 s decision, after it, or never.
enum class When { Before, After, Never };

// The parent is tested first, so a consent group left active under an inactive parent still counts
// as Hidden.
Overlay StateOf(MainScript& g) {
    if (!g.firstLoadingParentObj->activeSelf()) return Overlay::Hidden;
    return g.firstLoadingConsentGroup->activeSelf() ? Overlay::Consent : Overlay::Loading;
}

// Waits in wall time for the query's own thread: the frames, and so game time, stand still.
bool QueryEnded(MainScript& g) {
    // The 15 s limit turns a query that hangs into a failed assertion in the caller instead of an
    // endless test run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // No query at all counts as ended, so this returns true at once when wwwGDPR is null. The
    // pointer is not cleared here: the game has to run frames before it takes up the result.
    while (g.wwwGDPR && !g.wwwGDPR->isDone()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// Stops at the first frame whose time is at or past the mark, so it can overshoot by part of a
// frame. A mark already passed runs nothing, hence the rising times in each test.
void StepToGameTime(GameRig& rig, float seconds) {
    while (engine::Time::time() < seconds) rig.Frames(1);
}

// With untilOverlayGone left on, the rig's constructor would run frames until levelLoadingDone and
// the overlay would be over before a test looked at it. An empty url makes the rig use a closed
// port, and an empty dataDir gives it a fresh folder that it deletes itself.
GameRig::Options WithConsentUrl(std::string url, std::string dataDir = {}) {
    GameRig::Options o;
    o.consentUrl = std::move(url);
    o.dataDir = std::move(dataDir);
    o.untilOverlayGone = false;
    return o;
}

// Each row gets its own server and rig, so no answer carries over to the next. The replies show
// the matching rule: "untrue" counts as true because the word occurs in it, while a 500 whose body
// is "true" stays "null".
TEST(FirstLoading, EachReplyDecidesTheOverlayAndTheStoredFlag) {
    struct Case {
        const char* name;
        Reply reply;
        bool serverListens;
        When arrives;
        int launch;  // startupCounter of this launch
        Overlay atDecision;
        const char* answer;  // isGDPRApplicable once the reply is in
        // Set in just those rows whose answer ends as "false"; a "true" stores nothing by itself,
        // since the player has yet to agree.
        bool flagStored;
    } cases[] = {
        {"true", Reply(200, "true"), true, When::Before, 1, Overlay::Consent, "true", false},
        {"JSON with a true field", Reply(200, R"({"gdprApplies":true,"vendors":[]})"), true,
         When::Before, 1, Overlay::Consent, "true", false},
        {"true inside another word", Reply(200, "untrue"), true, When::Before, 2, Overlay::Consent,
         "true", false},
        {"false", Reply(200, R"({"gdprApplies":false})"), true, When::Before, 1, Overlay::Hidden,
         "false", true},
        {"true on the fourth launch", Reply(200, "true"), true, When::Before, 4, Overlay::Hidden,
         "false", true},
        {"HTTP 500", Reply(500, "true"), true, When::Before, 1, Overlay::Hidden, "null", false},
        {"no reply at all", Reply(200, "true").Held(), true, When::Never, 1, Overlay::Hidden,
         "null", false},
        {"true after the decision", Reply(200, "true").Held(), true, When::After, 1,
         Overlay::Hidden, "true", false},
        {"false after the decision", Reply(200, "false").Held(), true, When::After, 1,
         Overlay::Hidden, "false", true},
        {"body over the cap", Reply(200, std::string(65 * 1024, 't') + "true"), true, When::Before,
         1, Overlay::Hidden, "null", false},
        {"closed port", Reply(), false, When::Before, 1, Overlay::Hidden, "null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.reply);
        std::string url = c.serverListens
                              ? server.BaseUrl()
                              : "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
        std::string dir;
        // Start-up adds one to the stored counter, so launch 4 needs a 3 in the store beforehand.
        // A first launch needs no preparation and leaves dir empty.
        if (c.launch > 1) {
            dir = testing::TempDir() + "/consent-launch-" + std::to_string(c.launch);
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            // The store is a temporary that is gone at the end of this statement, before the rig
            // opens its own on the same folder.
            engine::KeyValueStore::Open(dir)->SetInt("startupCounter", c.launch - 1);
        }
        // Made before the rig, whose constructor already runs the first frame, so that lines
        // logged during start-up are counted too.
        engine::LogCapture log;
        GameRig rig(WithConsentUrl(url, dir));
        MainScript& g = rig.game();
        ASSERT_EQ(MainScript::startupCounter, c.launch);
        EXPECT_EQ(StateOf(g), Overlay::Loading);
        EXPECT_FALSE(g.levelLoadingDone);
        // Waiting here, before more frames run, puts the reply ahead of the decision however slow
        // the machine is. A held reply would only use up the time limit.
        if (c.arrives == When::Before) {
            ASSERT_TRUE(QueryEnded(g));
        }

        StepToGameTime(rig, 3.95f);
        EXPECT_EQ(StateOf(g), Overlay::Loading) << "the overlay stays for 4 s whatever the reply";
        StepToGameTime(rig, 4.0f);
        // One frame more, so the check holds whether the decision falls in the frame that reaches
        // 4 s or in the next.
        rig.Frames(1);
        EXPECT_EQ(StateOf(g), c.atDecision);
        // While consent is being asked for, loading is not done and the game behind stays blocked.
        EXPECT_EQ(g.levelLoadingDone, c.atDecision == Overlay::Hidden);

        if (c.arrives != When::Before) {
            EXPECT_EQ(g.isGDPRApplicable, "null") << "the decision did not wait for the reply";
        }
        if (c.arrives == When::After) {
            server.Release();
            ASSERT_TRUE(QueryEnded(g));
            // The wait above covers only the query's thread; the game picks up the result in its
            // own frames.
            rig.Frames(2);
            EXPECT_EQ(StateOf(g), Overlay::Hidden) << "a late answer changes nothing on screen";
        }
        EXPECT_EQ(g.isGDPRApplicable, c.answer);
        EXPECT_EQ(rig.store().HasKey("gdprConsentDone"), c.flagStored);
        // In the row that never gets a reply the query is still pending here, so its object must
        // still exist.
        EXPECT_EQ(g.wwwGDPR == nullptr, c.arrives != When::Never) << "released when the query ends";
        if (c.serverListens) {
            EXPECT_EQ(server.Requests(),
                      std::vector<std::string>{"GET /getconfig/pubvendors HTTP/1.1"});
        }
        // Covers the 500, the oversized body and the closed port: each is logged as a failure
        // once, not once a frame.
        if (std::string(c.answer) == "null" && c.arrives != When::Never) {
            EXPECT_EQ(log.Count("KS Debug: No connection, going with null. Error: "), 1);
        }
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
}

// Two launches share one server and one set of saved data. The inner block ends the first rig
// before the second starts.
TEST(FirstLoading, ConsentIsGivenOnceAndNeverAskedAgain) {
    LocalHttpServer server(Reply(200, "true"));
    std::string dir;
    {
        GameRig rig(WithConsentUrl(server.BaseUrl()));
        dir = rig.dataDir() + "-kept";
        MainScript& g = rig.game();
        ASSERT_TRUE(QueryEnded(g));
        // A tap where the play button is does nothing while the overlay shows.
        rig.Tap(270, 690);
        rig.Frames(30);
        EXPECT_EQ(g.curScreen, SCREENS::MainMenu);
        // Still Null, so the tap has not even queued a change of screen.
        EXPECT_EQ(g.screenToGoAfterMenuAnim, SCREENS::Null);
        StepToGameTime(rig, 4.0f);
        rig.Frames(1);
        ASSERT_EQ(StateOf(g), Overlay::Consent);
        // The privacy page opens and the consent group stays; the game behind waits.
        EXPECT_TRUE(
            rig.Click("FirstLoadingParent/CanvasFirstLoading/ConsentGroup/PrivacyPolicyBtn"));
        rig.Frames(30);
        EXPECT_EQ(StateOf(g), Overlay::Consent);
        EXPECT_FALSE(rig.store().HasKey("gdprConsentDone"));
        // Click runs both the press and the release frame, so the results can be checked straight
        // away.
        EXPECT_TRUE(rig.Click("FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn"));
        EXPECT_EQ(StateOf(g), Overlay::Hidden);
        EXPECT_TRUE(g.levelLoadingDone);
        EXPECT_EQ(rig.store().GetInt("gdprConsentDone", 0), 1);
        // Copied while the first rig is alive, because its destructor deletes the folder it made.
        std::filesystem::copy(rig.dataDir(), dir);
    }
    engine::LogCapture log;
    GameRig next(WithConsentUrl(server.BaseUrl(), dir));
    EXPECT_EQ(log.Count("KS Debug: Consent already saved"), 1);
    StepToGameTime(next, 4.0f);
    next.Frames(1);
    EXPECT_EQ(StateOf(next.game()), Overlay::Hidden);
    // The server outlives both rigs, so the single request is the first launch's.
    EXPECT_EQ(server.Requests().size(), 1u) << "no query once consent is settled";
    EXPECT_EQ(next.game().wwwGDPR, nullptr);
    std::filesystem::remove_all(dir);
}

// Switched off, the query is never sent and the game goes on as after a failed query: no answer,
// nothing settled, the overlay gone at 4 s.
TEST(FirstLoading, ASwitchedOffQuerySendsNothingAndGoesOnAsAFailedOne) {
    engine::LogCapture log;
    GameRig rig(WithConsentUrl("off"));
    MainScript& g = rig.game();
    // The constructor has already run the start-up frame, so a query would exist by now if one had
    // been made.
    EXPECT_EQ(g.wwwGDPR, nullptr);
    StepToGameTime(rig, 4.0f);
    rig.Frames(1);
    EXPECT_EQ(StateOf(g), Overlay::Hidden);
    EXPECT_EQ(g.isGDPRApplicable, "null");
    EXPECT_FALSE(rig.store().HasKey("gdprConsentDone"));
    EXPECT_EQ(log.Count("going with null. Error: the consent query is switched off"), 1);
}

// At an even rate, 0.4 s of 0.8 s gives an alpha of 0.5; the tolerance of 0.05 allows 0.04 s of
// frame overshoot. The last check shows that the fade does not start again.
TEST(FirstLoading, TheNameFadesInOverEightTenthsOfASecond) {
    GameRig rig(WithConsentUrl(""));
    auto* name = rig.engine()
                     .scene()
                     ->Find("FirstLoadingParent/CanvasFirstLoading/Name")
                     ->GetComponent<engine::CanvasGroup>();
    StepToGameTime(rig, 0.4f);
    EXPECT_NEAR(name->alpha, 0.5f, 0.05f);
    StepToGameTime(rig, 0.8f);
    EXPECT_FLOAT_EQ(name->alpha, 1.f);
    StepToGameTime(rig, 1.05f);
    EXPECT_FLOAT_EQ(name->alpha, 1.f);
}

TEST(FirstLoading, TheLoadingDotsKeepHoppingOneAfterAnotherForTheWholeWait) {
    GameRig rig(WithConsentUrl(""));
    engine::Scene& scene = *rig.engine().scene();
    std::vector<engine::RectTransform*> dots;
    for (int i = 0; i < 3; ++i)
        dots.push_back(
            scene
                .Find("FirstLoadingParent/CanvasFirstLoading/LoadingGroup/Dot" + std::to_string(i))
                ->GetComponent<engine::RectTransform>());
    // Sampled every tenth of a second across the overlay's 4 s: each dot goes up and down all
    // along, and the three are never all at one height.
    std::vector<float> low(3, 1e9f), high(3, -1e9f), lateLow(3, 1e9f), lateHigh(3, -1e9f);
    // About 38 samples are taken, so samples / 4 is 9 and at most 8 of them may find the dots
    // level.
    int level = 0, samples = 0;
    for (float t = 0.1f; t < 3.9f; t += 0.1f) {
        StepToGameTime(rig, t);
        ++samples;
        float y0 = dots[0]->anchoredPosition.y;
        bool allLevel = true;
        for (int i = 0; i < 3; ++i) {
            float y = dots[i]->anchoredPosition.y;
            // The extremes start at opposite ends, so the first sample replaces both.
            low[i] = std::min(low[i], y), high[i] = std::max(high[i], y);
            // Kept apart for the last second, since a dot that stopped early would still show a
            // full range over the whole wait.
            if (t > 3.f)
                lateLow[i] = std::min(lateLow[i], y), lateHigh[i] = std::max(lateHigh[i], y);
            allLevel = allLevel && std::fabs(y - y0) < 0.5f;
        }
        level += allLevel;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(high[i] - low[i], 8.f) << "it hops";
        EXPECT_GT(lateHigh[i] - lateLow[i], 4.f) << "still at the end of the wait";
    }
    EXPECT_LT(level, samples / 4) << "one after another, not together";
}

}  // namespace
