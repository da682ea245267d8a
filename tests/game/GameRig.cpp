// SPDX-License-Identifier: MIT
#include "tests/game/GameRig.h"

#include <cmath>

#include "app/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/LocalHttpServer.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// The offscreen window of the drawn rigs: SDL's video starts once per process.
engine::Platform* OffscreenWindow(int width, int height) {
    // Built by the first call alone: later calls get the same window whatever size they pass, and
    // a failed start gives null for the rest of the process.
    static std::unique_ptr<engine::Platform> platform = [&] {
        auto p = std::make_unique<engine::Platform>();
        engine::PlatformOptions o;
        o.width = width;
        o.height = height;
        o.headless = true;
        o.msaaSamples = 0;
        if (!p->Init(o)) p.reset();
        return p;
    }();
    return platform.get();
}

std::string FreshDir() {
    // Process id and counter together keep parallel test processes, and several rigs in one
    // process, out of each other's folders.
    static int n = 0;
    fs::path p = fs::temp_directory_path() /
                 ("plovarn-game-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}
}  // namespace

GameRig::GameRig(Options options) : options_(options) {
    MainScript::ResetClassLevelValues();
    Random::Seed(options_.seed);
    ownDataDir_ = options_.dataDir.empty();
    dataDir_ = ownDataDir_ ? FreshDir() : options_.dataDir;
    store_ = KeyValueStore::Open(dataDir_);
    app::RegisterComponents(ComponentRegistry::Global());
    Engine::Config config;
    config.assetsDir = options_.assetsDir.empty() ? PLOVARN_TEST_ASSETS : options_.assetsDir;
    config.awaitBackgroundLoads = options_.awaitBackgroundLoads;
    engine_ = std::make_unique<Engine>(config);
    engine_->SetScreenSize(options_.width, options_.height);
    // The program's own systems, as a headless run without a window has them.
    commandLine_.headless = true;
    app::ModuleContext modules;
    modules.engine = engine_.get();
    modules.store = store_.get();
    modules.options = &commandLine_;
    modules.widgets = options_.widgets;
    if (options_.draw) {
        modules.platform = OffscreenWindow(options_.width, options_.height);
        drawing_ = modules.platform != nullptr;
    }
    app::AddSystems(modules);
    engine_->SetInputSource([this](InputState& s, uint64_t) {
        if (pendingRelease_) {
            s.ReleasePointer(pendingPoint_, static_cast<float>(s.screenHeight));
            pendingRelease_ = false;
        }
        if (pressNext_) {
            s.PressPointer(pendingPoint_, static_cast<float>(s.screenHeight));
            pressNext_ = false;
            pendingRelease_ = true;
        }
        if (keyUp_) s.ReleaseKey(*keyUp_);
        keyUp_.reset();
        if (keyDown_) s.PressKey(*keyDown_);
        keyUp_ = keyDown_;
        keyDown_.reset();
        if (!typed_.empty()) s.AddText(typed_);
        typed_.clear();
        if (inputHook) inputHook(s);
    });
    // Nothing listens there: the consent query fails at once, as with no network; "off" sends
    // none, as --consent-url off does.
    if (options_.consentUrl == "off") {
        MainScript::consentBaseUrl.clear();
    } else {
        MainScript::consentBaseUrl =
            options_.consentUrl.empty()
                ? "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort())
                : options_.consentUrl;
        // The first query's worker loads the web library: a few milliseconds, under a frame in
        // the game, but the rig's frames are not paced and many would go by meanwhile, so "at
        // once" would no longer hold. The library is loaded before the first frame instead.
        WebRequest::Prepare();
    }
    if (!engine_->LoadScene(options_.scene)) return;
    game_ = LiveGame();
    engine_->Frame();  // start-up sequence
    if (!game_) return;
    if (options_.untilOverlayGone)
        FramesUntil([this] { return game_ && game_->levelLoadingDone; },
                    static_cast<int>(MainScript::LEVEL_LOADING_TIME * 60) + 10);
}

MainScript* GameRig::LiveGame() {
    Scene* scene = engine_->scene();
    GameObject* o = scene ? scene->Find("MainScriptObj") : nullptr;
    return o ? o->GetComponent<MainScript>() : nullptr;
}

GameRig::~GameRig() {
    // The engine's systems were given a raw pointer to the store, so the engine goes first; the
    // folder is removed once the store is gone too.
    engine_.reset();
    store_.reset();
    if (ownDataDir_) {
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing out of the destructor.
        fs::remove_all(dataDir_, ec);
    }
}

void GameRig::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame();
}

void GameRig::Tap(float x, float y) {
    pendingPoint_ = {x, y};
    pressNext_ = true;
    Frames(1);
}

bool GameRig::Click(const std::string& path) {
    UiSystem* ui = engine_->GetSystem<UiSystem>();
    std::optional<Vector2> c = ui ? ui->WidgetCenterTopLeft(path) : std::nullopt;
    if (!c) return false;
    Tap(c->x, c->y);
    Frames(1);  // the release, which clicks
    return true;
}

void GameRig::Key(engine::Key key) {
    keyDown_ = key;
    Frames(2);
}

void GameRig::Type(const std::string& text) {
    typed_ = text;
    Frames(1);
}

bool GameRig::MenuAtRest() const {
    return MainScript::btnAnimValue == game_->btnAnimTarget &&
           game_->screenToGoAfterMenuAnim == SCREENS::Null;
}

void GameRig::StartGame(GAME_MODES mode, int level) {
    // The state machine does nothing in the scene's first half second.
    while (Time::timeSinceLevelLoad() <= 0.5f) Frames(1);
    game_->selectedLevel = level;
    game_->OnClickModeBtns(mode);
    FramesUntil([this] { return game_->curScreen == SCREENS::InGame && MenuAtRest(); }, 600);
}

bool GameRig::SetTilt(float degrees) {
    game_->TiltCourse(degrees);
    return FramesUntil([&] { return game_->angleTextRotation == degrees; }, 600);
}

void GameRig::ParkObstacle() {
    game_->mushroomPosX = 15;
    game_->mushroomPosPinPongDir = 1;
}

float GameRig::AimAngle() const {
    float y = game_->aimObjPose->localEulerAngles().y;
    return y > 180.f ? y - 360.f : y;
}

bool GameRig::ShootAt(float degrees, bool parkObstacle) {
    constexpr float kHalfStep = 0.3f;  // the swing moves about 0.58 degrees a frame
    Frames(1);
    float before = AimAngle();
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        float now = AimAngle(), step = now - before;
        before = now;
        // Between its turns the swing moves by even steps, so the next frame's angle is this one
        // and one more step; a step of nothing or of many degrees is no swing to go by.
        if (step == 0.f || std::fabs(step) > 1.f || std::fabs(now + step - degrees) > kHalfStep)
            continue;
        if (parkObstacle) ParkObstacle();
        Tap(options_.width * 0.5f, options_.height * 0.4f);
        return !game_->readyToShoot && std::fabs(AimAngle() - degrees) <= kHalfStep;
    }
    return false;
}

bool GameRig::WaitForShotEnd(float seconds) {
    int frames = static_cast<int>(seconds * 60);
    return FramesUntil([this] { return game_->readyToShoot; }, frames);
}
