// SPDX-License-Identifier: MIT
// The loader scene on the fixed clock: the logo's intro, the held background load of the game
// scene and the hand-over about 6 s after start; a slow load that only lengthens the bar; a load
// that fails and says so instead of hanging on the logo.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "boot/Logo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/gpu/GpuWork.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/GameRig.h"

namespace fs = std::filesystem;

namespace {

Logo* LoaderLogo(GameRig& rig) {
    engine::GameObject* o = rig.engine().scene()->Find("Loader");
    return o ? o->GetComponent<Logo>() : nullptr;
}

// Steps until the game scene is live or `seconds` of game time have passed.
bool StepUntilHandover(GameRig& rig, float seconds) {
    return rig.FramesUntil([&] { return rig.LiveGame() != nullptr; },
                           static_cast<int>((seconds - engine::Time::time()) * 60) + 1);
}

// An asset folder with the real loader scene and content, and a game scene of the test's making.
struct AssetFolder {
    fs::path dir;
    explicit AssetFolder(const std::string& name) {
        dir = fs::temp_directory_path() /
              ("plovarn-loader-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        const fs::path real = PLOVARN_TEST_ASSETS;
        fs::copy(real / "scenes/loader.json", dir / "scenes/loader.json");
        for (const char* shared : {"Fonts", "Resources"})
            fs::create_directory_symlink(real / shared, dir / shared);
    }
    ~AssetFolder() { fs::remove_all(dir); }
    fs::path GameScene() const { return dir / "scenes/main.json"; }
};

std::string RealGameSceneText() {
    std::ifstream in(fs::path(PLOVARN_TEST_ASSETS) / "scenes/main.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Loader, AQuickLoadHandsOverAboutSixSecondsAfterStart) {
    GameRig::Options o;
    o.scene = "loader";
    GameRig rig(o);
    Logo* logo = LoaderLogo(rig);
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->blackFadeCanvasGroupComp->alpha, 1.f) << "the first frame is black";
    EXPECT_FLOAT_EQ(logo->logoRect->transform().localScale().x, 0.75f);
    const float logoDepth = logo->logoRect->transform().localScale().z;

    float loadingFrom = -1, loadingUntil = -1, barAtEnd = 0, smoothAtEnd = 0;
    bool wasLoading = false;
    while (!rig.LiveGame() && engine::Time::time() < 10.f) {
        rig.Frames(1);
        if (!rig.LiveGame() && logo->loading && !wasLoading) loadingFrom = engine::Time::time();
        if (!rig.LiveGame() && !logo->loading && wasLoading) {
            loadingUntil = engine::Time::time();
            barAtEnd = logo->loadingProgressImageComponenet->fillAmount;
            smoothAtEnd = logo->loadingSmoothValue;
            // The outro: the logo fades out, the cover stays clear, the bar is gone.
            EXPECT_FLOAT_EQ(logo->logoAnimTarget, 0.f);
            EXPECT_LT(logo->blackFadeCanvasGroupComp->alpha, 0.01f);
            EXPECT_FALSE(rig.engine().scene()->FindAny("Canvas/Parent/LoadingGroup")->activeSelf());
        }
        if (!rig.LiveGame()) {
            wasLoading = logo->loading;
            if (engine::Time::time() < 2.4f) {
                EXPECT_EQ(logo->loadingProgressImageComponenet->fillAmount, 0.f);
                EXPECT_FLOAT_EQ(logo->logoRect->transform().localScale().z, logoDepth);
            }
        }
    }
    ASSERT_NE(rig.LiveGame(), nullptr);
    const float handover = engine::Time::time();
    EXPECT_NEAR(loadingFrom, 2.5f, 0.02f);
    EXPECT_NEAR(loadingUntil - loadingFrom, 2.8f, 0.25f)
        << "the smoothed bar, not the load, sets the pace";
    EXPECT_GE(barAtEnd, 0.998f);
    EXPECT_GE(smoothAtEnd, 0.8991f);
    EXPECT_NEAR(handover - loadingUntil, 0.7f, 0.02f);
    EXPECT_NEAR(handover, 6.0f, 0.3f);
    EXPECT_EQ(rig.engine().scene()->name(), "main");
    EXPECT_FALSE(rig.LiveGame()->levelLoadingDone) << "the game opens behind its overlay";
}

// The sound files are read while the load is held at 0.9, a file a frame; the hand-over frame
// and the game's first frames find every clip in the cache.
TEST(Loader, TheHandOverReadsNoSoundFile) {
    GameRig::Options o;
    o.scene = "loader";
    o.untilOverlayGone = false;
    GameRig rig(o);
    auto* audio = rig.engine().GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    const int atStart = audio->FilesReadCount();
    int beforeHandover = atStart;
    while (!rig.LiveGame() && engine::Time::time() < 10.f) {
        beforeHandover = audio->FilesReadCount();
        rig.Frames(1);
    }
    ASSERT_NE(rig.LiveGame(), nullptr);
    EXPECT_GE(beforeHandover - atStart, 8) << "the game's effects are read before it wakes";
    rig.Frames(3);
    EXPECT_EQ(audio->FilesReadCount(), beforeHandover);
    EXPECT_FALSE(rig.LiveGame()->musicClips.empty());
}

// Drawn with the real renderer and widgets: the hold builds and uploads what the game scene
// needs, so the hand-over frame and those after it compile, build and upload nothing, and once
// the game is live nothing of the loader is left.
TEST(Loader, TheHandOverFrameBuildsNothingAndLeavesNothingOfTheLoader) {
    GameRig::Options o;
    o.scene = "loader";
    o.untilOverlayGone = false;
    o.draw = true;
    o.width = 90;  // small: the pictures are not what this checks
    o.height = 160;
    const int64_t objectsBefore = engine::GameObject::AliveCount();
    GameRig rig(o);
    if (!rig.Drawing()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine";
    Logo* logo = LoaderLogo(rig);
    ASSERT_NE(logo, nullptr);
    const engine::GpuWork holdStart = engine::GpuWork::Now();
    ASSERT_TRUE(rig.FramesUntil([&] { return logo->loading; }, 200));
    engine::GpuWork beforeHandOver;
    while (!rig.LiveGame() && engine::Time::time() < 10.f) {
        beforeHandOver = engine::GpuWork::Now();
        rig.Frames(1);
    }
    ASSERT_NE(rig.LiveGame(), nullptr);
    const engine::GpuWork held = beforeHandOver - holdStart;
    EXPECT_GE(held.programsLinked, 7u) << "the 3D drawing's programs, built during the hold";
    EXPECT_GE(held.texturesUploaded, 3u) << "the course's textures";
    EXPECT_GE(held.meshesUploaded, 1u) << "the course's green";
    rig.Frames(3);
    const engine::GpuWork handOver = engine::GpuWork::Now() - beforeHandOver;
    EXPECT_EQ(handOver.programsLinked, 0u);
    EXPECT_EQ(handOver.meshesUploaded, 0u);
    EXPECT_EQ(handOver.texturesUploaded, 0u);

    struct Count {
        int64_t n = 0;
        void Walk(const engine::GameObject& g) {
            ++n;
            for (size_t i = 0; i < g.ChildCount(); ++i) Walk(*g.Child(i));
        }
    } game;
    engine::Scene& live = *rig.engine().scene();
    for (size_t i = 0; i < live.RootCount(); ++i) game.Walk(*live.Root(i));
    EXPECT_EQ(engine::GameObject::AliveCount() - objectsBefore, game.n)
        << "every object alive is the game scene's";
}

TEST(Loader, ASlowLoadOnlyLengthensTheBar) {
    AssetFolder assets("slow");
    ASSERT_EQ(::mkfifo(assets.GameScene().c_str(), 0600), 0);
    GameRig::Options o;
    o.scene = "loader";
    o.assetsDir = assets.dir.string();
    o.awaitBackgroundLoads = false;
    GameRig rig(o);
    Logo* logo = LoaderLogo(rig);
    ASSERT_NE(logo, nullptr);
    // The loader's worker waits on the pipe: the load reports no more than its start.
    while (engine::Time::time() < 8.f) rig.Frames(1);
    EXPECT_EQ(rig.LiveGame(), nullptr);
    EXPECT_TRUE(logo->loading);
    EXPECT_LT(logo->loadingProgressImageComponenet->fillAmount, 0.9f * 1.11f);
    EXPECT_LT(logo->loadingProgressImageComponenet->fillAmount, 0.998f);

    const float released = engine::Time::time();
    {
        std::ofstream pipe(assets.GameScene());
        pipe << RealGameSceneText();
    }
    // Wall time for the worker to build the scene; game time stands still meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (logo->asyncLoading->progress() < 0.9f && !logo->asyncLoading->Failed() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_FLOAT_EQ(logo->asyncLoading->progress(), 0.9f) << logo->asyncLoading->Error();
    ASSERT_TRUE(StepUntilHandover(rig, released + 6.f));
    const float handover = engine::Time::time();
    EXPECT_GT(handover - released, 2.f);
    EXPECT_LT(handover - released, 4.f);
}

TEST(Loader, AFailedLoadSaysWhyAndEndsTheRun) {
    AssetFolder assets("broken");
    {
        std::ofstream broken(assets.GameScene());
        broken << "{ \"objects\": [ {\"name\": \"LevelParent\", \"components\": [{\"type\": "
                  "\"NoSuchThing\"}]} ] }";
    }
    engine::LogCapture log;
    GameRig::Options o;
    o.scene = "loader";
    o.assetsDir = assets.dir.string();
    GameRig rig(o);
    Logo* logo = LoaderLogo(rig);
    ASSERT_NE(logo, nullptr);
    while (engine::Time::time() < 3.f) rig.Frames(1);
    EXPECT_TRUE(logo->asyncLoading->Failed());
    EXPECT_LT(logo->asyncLoading->progress(), 0.9f) << "a failed load never reads as ready";
    const std::string& shown =
        rig.engine().scene()->Find("Canvas/Parent/LoadError")->GetComponent<engine::Text>()->text();
    EXPECT_NE(shown.find("THE GAME COULD NOT BE LOADED"), std::string::npos) << shown;
    EXPECT_NE(shown.find("NoSuchThing"), std::string::npos) << shown;
    EXPECT_GE(log.Count("KS Error: the game scene \"main\" could not be loaded"), 1);
    EXPECT_EQ(rig.engine().ExitStatus(), Logo::LOAD_FAILED_EXIT_STATUS);
    EXPECT_FALSE(rig.engine().QuitRequested()) << "the player gets to read it";
    EXPECT_FALSE(rig.engine().scene()->FindAny("Canvas/Parent/LoadingGroup")->activeSelf());

    rig.Tap(270, 480);
    rig.Frames(1);
    EXPECT_TRUE(rig.engine().QuitRequested());
}

TEST(Loader, TheLoadErrorEndsTheRunByItselfToo) {
    AssetFolder assets("missing");
    GameRig::Options o;
    o.scene = "loader";
    o.assetsDir = assets.dir.string();
    GameRig rig(o);
    while (!rig.engine().QuitRequested() && engine::Time::time() < 20.f) rig.Frames(1);
    EXPECT_TRUE(rig.engine().QuitRequested());
    EXPECT_NEAR(engine::Time::time(), 2.6f + Logo::LOAD_ERROR_SECONDS, 0.2f);
    EXPECT_EQ(rig.engine().ExitStatus(), Logo::LOAD_FAILED_EXIT_STATUS);
}

}  // namespace
