// SPDX-License-Identifier: MIT
// The Renderer system drawing scenes written as scene files, on a real offscreen GL context:
// what the player sees (sky, the lit green with its cup, the ball's shadow, trail and particle
// burst), the blur switched by its component with widgets sharp on top, shared and own
// materials, the window's aspect, bad scene values, and frames that allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "HeadlessGL.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/GL.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneFile.h"
#include "game/CourseMesh.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

using testing_gl::kHeight;
using testing_gl::kWidth;

// The course as the game has it, small: camera behind the tee, a sun, a flat-coloured green
// with one cup, a white ball with a blob shadow and a trail, a particle burst marker.
const char* kCourseScene = R"({
  "objects": [
    { "name": "Camera", "position": [0, 10.4, -11.35], "rotation": [18, 0, 0],
      "components": [
        { "type": "Camera", "fieldOfView": 60, "skyTop": [0.30, 0.60, 0.95, 1],
          "skyBottom": [0.85, 0.93, 1.0, 1] },
        { "type": "BlurEffect", "strength": 10 } ] },
    { "name": "Sun", "rotation": [90, 0, 0],
      "components": [ { "type": "Light", "color": [1, 1, 1, 1], "intensity": 0.6,
                        "ambientSky": [0.4, 0.4, 0.4, 1], "ambientGround": [0.2, 0.2, 0.2, 1] } ] },
    { "name": "LevelParent",
      "children": [
        { "name": "Green", "position": [0, 0, 20],
          "components": [ { "type": "MeshRenderer", "mesh": "course", "courseSize": [7, 50],
                            "courseSubdivisions": 40, "courseHoles": [0, -8],
                            "holeRadius": 0.8, "color": [0.3, 0.7, 0.25, 1] } ] },
        { "name": "Ball", "position": [0, 0.5, 0],
          "components": [ { "type": "MeshRenderer", "mesh": "sphere", "specular": 0.5,
                            "castShadow": true, "shadowGroundY": 0 } ],
          "children": [ { "name": "trail",
                          "components": [ { "type": "TrailRenderer", "time": 1, "width": 0.5,
                                            "color": [1, 1, 1, 1] } ] } ] },
        { "name": "particleHole", "position": [0, 0.2, 12],
          "components": [ { "type": "ParticleSystem", "burstCount": 30, "lifetime": 0.8,
                            "gravity": 0, "drag": 0, "startSpeedMin": 0.5, "startSpeedMax": 1,
                            "startSize": 0.6, "endSize": 0.6 } ] }
      ] }
  ]
})";

class RendererSceneTest : public testing_gl::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        RegisterRenderComponents(registry);
        RegisterCourseMesh(MeshBuilders::Global());
        systems.push_back(std::make_unique<Renderer>());
        renderer = static_cast<Renderer*>(systems.back().get());
        ASSERT_TRUE(renderer->Init(samples, ownView));
        Time::Bind(&clock);
    }
    void TearDown() override {
        scene.reset();  // components unregister while the Renderer still lives
        systems.clear();
        Time::Bind(nullptr);
    }
    // The course scene with its blur switched off, as during play.
    void LoadCourse() {
        Load(kCourseScene);
        if (scene) scene->FindAny("Camera")->GetComponent<BlurEffect>()->SetEnabled(false);
    }
    void Load(const char* text) {
        SceneLoadResult r = ParseScene(text, "t", "scenes/t.json", registry);
        ASSERT_TRUE(r.scene) << r.error;
        scene = std::move(r.scene);
        scene->AttachEngine(nullptr, &systems);  // the renderer without a main loop around it
        scene->Activate();
    }
    // One frame the way the main loop runs it: clock, late updates, drawing.
    void Frame(int w = kWidth, int h = kHeight) {
        clock.BeginFrame();
        renderer->LateUpdate(*scene);
        renderer->Render(*scene, w, h);
    }
    template <class T>
    T* Get(const char* path) {
        GameObject* o = scene->FindAny(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Window pixel (top-left origin) of a world point, seen by the scene's first camera.
    std::pair<int, int> PixelOf(Vector3 p, int w = kWidth, int h = kHeight) {
        const RenderCamera& c = renderer->lastList().cameras.at(0);
        Vector3 n = (c.projection * c.view).ProjectPoint(p);
        return {static_cast<int>((n.x * 0.5f + 0.5f) * w),
                static_cast<int>((0.5f - n.y * 0.5f) * h)};
    }

    void ExpectCourseFromTheTee(const WindowPixels& px);

    int samples = 4;       // of the renderer's own view
    bool ownView = false;  // the view drawn into a target of the renderer's, as when headless
    ComponentRegistry registry;
    Clock clock{Clock::Source::Fixed, 1.0 / 60.0};
    std::vector<std::unique_ptr<EngineSystem>> systems;  // the renderer alone
    Renderer* renderer = nullptr;
    std::unique_ptr<Scene> scene;
};

// The course seen from behind the tee, the right way up: sky on top, the lit green below with a
// dark cup, the ball shaded from the sun.
void RendererSceneTest::ExpectCourseFromTheTee(const WindowPixels& px) {
    EXPECT_LT(Distance(At(px, kWidth / 2, 0), {0.30f, 0.60f, 0.95f, 1}), 0.02f);

    // Straight-down sun of 0.6 on an up-facing surface: colour x (ambient sky + 0.6).
    const Color base{0.3f, 0.7f, 0.25f, 1}, light{0.4f + 0.6f, 0, 0, 0};
    Color expected{base.r * light.r, base.g * light.r, base.b * light.r, 1};
    auto [gx, gy] = PixelOf({1.5f, 0, 6});
    EXPECT_LT(Distance(At(px, gx, gy), expected), 0.03f) << "lit green at " << gx << "," << gy;

    // The cup (world z 12) is dark inside; the green just beside it is not.
    auto [hx, hy] = PixelOf({0, 0, 12});
    float cup = At(px, hx, hy).g, beside = At(px, hx + 12, hy).g;
    EXPECT_LT(cup, beside - 0.2f);

    // The ball: white and shaded, brighter on top (facing the sun) than low on its side.
    auto [bx, by] = PixelOf({0, 0.9f, 0});
    auto [sx, sy] = PixelOf({0, 0.15f, -0.45f});
    EXPECT_GT(At(px, bx, by).r, 0.85f);
    EXPECT_GT(At(px, bx, by).r, At(px, sx, sy).r + 0.1f);
}

TEST_F(RendererSceneTest, SkyOnTopLitGreenBelowAndADarkCup) {
    LoadCourse();
    Frame();
    WindowPixels px = Read();
    ExpectCourseFromTheTee(px);

    // Write what the player would see, for a look (kept when PLOVARN_RENDER_PREVIEW names a file).
    if (const char* keep = std::getenv("PLOVARN_RENDER_PREVIEW")) WritePng(keep, px);
}

TEST_F(RendererSceneTest, BlurComponentSwitchesTheBlurAndWidgetsStaySharp) {
    Load(kCourseScene);
    // A widget stand-in: a sharp white square in the top-left corner, drawn after the 3D view.
    renderer->SetOverlay([](int w, int h) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h - 40, 40, 40);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        (void)w;
    });
    auto rampAcrossGreenEdge = [&] {
        WindowPixels px = Read();
        auto [ex, ey] = PixelOf({3.5f, 0, 4});
        int ramp = 0;
        float prev = At(px, ex - 12, ey).r;
        for (int x = ex - 11; x <= ex + 12; ++x) {
            float v = At(px, x, ey).r;
            ramp += std::fabs(v - prev) > 0.004f;
            prev = v;
        }
        // The widget's edge must stay a hard step either way.
        EXPECT_GT(At(px, 38, 20).r, 0.99f);
        EXPECT_LT(At(px, 42, 20).b + At(px, 42, 20).r, 1.98f);
        return ramp;
    };
    BlurEffect* blur = Get<BlurEffect>("Camera");
    blur->SetEnabled(false);
    Frame();
    EXPECT_FALSE(renderer->lastList().blur.enabled);
    int sharp = rampAcrossGreenEdge();
    blur->SetEnabled(true);
    Frame();
    EXPECT_TRUE(renderer->lastList().blur.enabled);
    EXPECT_FLOAT_EQ(renderer->lastList().blur.strength, 10.f);
    int soft = rampAcrossGreenEdge();
    EXPECT_LE(sharp, 3);
    EXPECT_GE(soft, 8);
}

TEST_F(RendererSceneTest, BallShadowLiesOnTheTiltedGroundAndFadesAsTheBallRises) {
    LoadCourse();
    GameObject* parent = scene->FindAny("LevelParent");
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    parent->transform().SetLocalEulerAngles({0, 0, 4});  // the course's tilt
    Frame();
    ASSERT_EQ(renderer->lastList().shadows.size(), 1u);
    ShadowCommand low = renderer->lastList().shadows[0];
    // The shadow's centre is where the sun's ray through the ball meets the tilted course.
    Vector3 centre = low.model.GetPosition();
    Vector3 sun = renderer->lastList().light.towardSun, n = parent->transform().up();
    Vector3 b = ball->transform().position(), o = parent->transform().position();
    Vector3 hit = b - sun * (Vector3::Dot(b - o, n) / Vector3::Dot(sun, n)) + n * 0.002f;
    EXPECT_NEAR(centre.x, hit.x, 1e-3f);
    EXPECT_NEAR(centre.y, hit.y, 1e-3f);
    EXPECT_NEAR(centre.z, hit.z, 1e-3f);
    Vector3 foot = parent->transform().TransformPoint({0, 0, 0});
    EXPECT_GT(std::fabs(hit.x - foot.x), 0.02f) << "the sun is not square to the tilted course";
    Vector3 normal = low.model.TransformDirection({0, 1, 0}).Normalized();
    EXPECT_NEAR(Vector3::Dot(normal, parent->transform().up()), 1.f, 1e-4f);

    ball->transform().SetLocalPosition({0, 2.5f, 0});
    Frame();
    ASSERT_EQ(renderer->lastList().shadows.size(), 1u);
    EXPECT_LT(renderer->lastList().shadows[0].alpha, low.alpha);

    ball->transform().SetLocalPosition({0, -0.5f, 0});  // down in a cup
    Frame();
    EXPECT_TRUE(renderer->lastList().shadows.empty());
}

TEST_F(RendererSceneTest, ShadowLiesOnAGroundThatRisesWithTheCoursesSlope) {
    // The green rises 3 degrees towards +Z inside the course root; far up it, a shadow on the
    // root's level plane would lie half a unit under the grass.
    Load(R"({ "objects": [
      { "name": "Camera", "position": [0, 10, -10], "rotation": [40, 0, 0],
        "components": [ { "type": "Camera" } ] },
      { "name": "Sun", "rotation": [90, 0, 0], "components": [ { "type": "Light" } ] },
      { "name": "LevelParent", "rotation": [0, 0, 2],
        "children": [ { "name": "Green", "rotation": [-3, 0, 0] },
          { "name": "Ball", "position": [0, 1.02, 10],
          "components": [ { "type": "MeshRenderer", "mesh": "sphere", "castShadow": true,
                            "shadowGroundPitch": 3 } ] } ] } ] })");
    Frame();
    ASSERT_EQ(renderer->lastList().shadows.size(), 1u);
    const ShadowCommand& s = renderer->lastList().shadows[0];
    const Transform& green = scene->FindAny("LevelParent/Green")->transform();
    Vector3 local = green.InverseTransformPoint(s.model.GetPosition());
    EXPECT_NEAR(local.y, 0.002f, 1e-3f) << "on the sloping green";
    EXPECT_NEAR(Vector3::Dot(s.model.TransformDirection({0, 1, 0}).Normalized(), green.up()), 1.f,
                1e-5f);
}

TEST_F(RendererSceneTest, ShadowOfAMeshUnderARollingBallStaysOnTheCourse) {
    Load(R"({ "objects": [
      { "name": "Camera", "position": [0, 10, -10], "rotation": [40, 0, 0],
        "components": [ { "type": "Camera" } ] },
      { "name": "Sun", "rotation": [90, 0, 0], "components": [ { "type": "Light" } ] },
      { "name": "LevelParent", "rotation": [0, 0, 3],
        "children": [ { "name": "Ball", "position": [1, 0.5, 2],
          "children": [ { "name": "ballMesh",
            "components": [ { "type": "MeshRenderer", "mesh": "sphere", "castShadow": true } ] } ] } ] } ] })");
    GameObject* parent = scene->FindAny("LevelParent");
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    Vector3 first;
    for (float roll : {0.f, 90.f, 180.f, 270.f}) {
        ball->transform().SetLocalEulerAngles({roll, 0, roll * 0.5f});  // physics turns the ball
        Frame();
        ASSERT_EQ(renderer->lastList().shadows.size(), 1u) << roll;
        const ShadowCommand& s = renderer->lastList().shadows[0];
        Vector3 local = parent->transform().InverseTransformPoint(s.model.GetPosition());
        EXPECT_NEAR(local.y, 0.002f, 1e-3f) << "on the course surface at roll " << roll;
        EXPECT_NEAR(Vector3::Dot(s.model.TransformDirection({0, 1, 0}).Normalized(),
                                 parent->transform().up()),
                    1.f, 1e-4f);
        if (roll == 0.f) first = s.model.GetPosition();
        EXPECT_LT(Vector3::Distance(s.model.GetPosition(), first), 1e-3f) << roll;
    }
}

TEST_F(RendererSceneTest, ParticleBurstPlaysLivesOutAndStops) {
    LoadCourse();
    auto* ps = Get<ParticleSystem>("LevelParent/particleHole");
    EXPECT_FALSE(ps->IsPlaying());
    Frame();
    WindowPixels before = Read();
    auto [px0, py0] = PixelOf({0, 0.2f, 12});
    Color plain = At(before, px0, py0);

    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 30);
    Frame();
    EXPECT_EQ(renderer->lastList().particleBatches.size(), 1u);
    Color lit = At(Read(), px0, py0);
    EXPECT_GT(lit.r + lit.g + lit.b, plain.r + plain.g + plain.b + 0.5f) << "additive glow";

    for (int i = 0; i < 60; ++i) Frame();  // one second, past every lifetime
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    ps->Stop(true);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    ps->Stop(false);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 30) << "without clear they live out their life";

    // Paused: the burst stands still.
    ps->Stop(true);
    ps->Play();
    Frame();
    clock.SetTimeScale(0);
    Frame();
    int count = ps->ParticleCount();
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(ps->ParticleCount(), count);
}

TEST_F(RendererSceneTest, ParticlesFallUnderGravityFromWhereTheObjectWas) {
    Load(R"({ "objects": [
      { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
      { "name": "fx", "position": [3, 1, 0],
        "components": [ { "type": "ParticleSystem", "burstCount": 10, "gravity": 10, "drag": 0,
                          "startSpeedMin": 0, "startSpeedMax": 0, "shapeRadius": 0,
                          "lifetime": 2, "lifetimeRandom": 0 } ] } ] })");
    auto* ps = Get<ParticleSystem>("fx");
    GameObject* fx = scene->FindAny("fx");
    fx->transform().SetPosition({-2, 4, 0});  // moved to the hole, then played
    ps->Play();
    for (int i = 0; i < 30; ++i) Frame();  // 0.5 s: fallen about g t^2 / 2 = 1.25
    const RenderList& list = renderer->lastList();
    ASSERT_EQ(list.particles.size(), 10u);
    for (const ParticleInstance& p : list.particles) {
        EXPECT_NEAR(p.position.x, -2, 1e-4f);
        EXPECT_NEAR(p.position.y, 4 - 1.25f, 0.05f);
    }
}

TEST_F(RendererSceneTest, TrailFollowsTheBallFadesAndClears) {
    LoadCourse();
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    auto* trail = Get<TrailRenderer>("LevelParent/Ball/trail");
    for (int i = 0; i < 20; ++i) {
        ball->transform().SetLocalPosition({0, 0.5f, 0.3f * i});
        Frame();
    }
    EXPECT_EQ(trail->PointCount(), 20);
    ASSERT_EQ(renderer->lastList().trails.size(), 1u);
    // A white ribbon shows behind the ball.
    auto [tx, ty] = PixelOf({0, 0.5f, 3.5f});
    Color c = At(Read(), tx, ty);
    EXPECT_GT(c.r, 0.7f);
    EXPECT_GT(c.b, 0.7f);
    // Standing still for longer than the trail's time: the old points go.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_LE(trail->PointCount(), 1);
    EXPECT_TRUE(renderer->lastList().trails.empty());
    // Respawn: cleared, and nothing is drawn between the old place and the new.
    for (int i = 0; i < 5; ++i) {
        ball->transform().SetLocalPosition({0, 0.5f, 10.f + 0.3f * i});
        Frame();
    }
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0);
    ball->transform().SetLocalPosition({0, 0.5f, 0});
    Frame();
    EXPECT_EQ(trail->PointCount(), 1);
    EXPECT_TRUE(renderer->lastList().trails.empty());
}

TEST_F(RendererSceneTest, SharedMaterialChangesAllOwnMaterialOnlyItsObject) {
    Load(R"({ "objects": [
      { "name": "Camera", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "background": "color", "backgroundColor": [0, 0, 0, 1] } ] },
      { "name": "A", "position": [-2, 0, 0], "scale": [3, 3, 0.1],
        "components": [ { "type": "MeshRenderer", "material": "checkers", "texture": "checker",
                          "unlit": true } ] },
      { "name": "B", "position": [2, 0, 0], "scale": [3, 3, 0.1],
        "components": [ { "type": "MeshRenderer", "material": "checkers", "texture": "checker",
                          "unlit": true } ] } ] })");
    auto* a = Get<MeshRenderer>("A");
    auto* b = Get<MeshRenderer>("B");
    EXPECT_EQ(&a->sharedMaterial(), &b->sharedMaterial());
    auto sample = [&] {
        Frame();
        WindowPixels px = Read();
        auto [ax, ay] = PixelOf({-2.6f, 0.6f, -0.05f});
        auto [bx, by] = PixelOf({1.4f, 0.6f, -0.05f});
        return std::pair<float, float>{At(px, ax, ay).r, At(px, bx, by).r};
    };
    auto [a0, b0] = sample();
    // Half a checker square further (8 squares per repeat): every square changes colour.
    a->sharedMaterial().offset = {1.f / 16.f, 0};
    auto [a1, b1] = sample();
    EXPECT_GT(std::fabs(a1 - a0), 0.4f);
    EXPECT_GT(std::fabs(b1 - b0), 0.4f) << "B shares the material";

    a->material().offset = {0, 0};  // A's own copy goes back; B keeps the shared offset
    EXPECT_FALSE(a->UsesSharedMaterial());
    EXPECT_NE(&a->sharedMaterial(), &b->sharedMaterial());
    auto [a2, b2] = sample();
    EXPECT_NEAR(a2, a0, 0.05f);
    EXPECT_NEAR(b2, b1, 0.05f);
}

TEST_F(RendererSceneTest, ViewFollowsTheWindowAspectPortraitAndLandscape) {
    Load(kCourseScene);
    for (auto [w, h] : {std::pair{kWidth, kHeight}, std::pair{kHeight, kWidth}}) {
        platform_->ResizeWindow(w, h);
        Frame(w, h);
        const Matrix4& p = renderer->lastList().cameras.at(0).projection;
        EXPECT_NEAR(p(1, 1) / p(0, 0), static_cast<float>(w) / h, 1e-4f);
        WindowPixels px = Read(w, h);
        EXPECT_EQ(px.width, w);
        EXPECT_LT(Distance(At(px, w / 2, 0), {0.30f, 0.60f, 0.95f, 1}), 0.02f);
    }
    platform_->ResizeWindow(kWidth, kHeight);
}

TEST_F(RendererSceneTest, BadValuesAreLoggedWithTheObjectsPath) {
    LogCapture log;
    Load(R"({ "objects": [
      { "name": "Camera", "components": [ { "type": "Camera", "background": "stars" } ] },
      { "name": "Thing", "components": [ { "type": "MeshRenderer", "mesh": "teapot" } ] },
      { "name": "Skin", "components": [ { "type": "MeshRenderer", "texture": "marble" } ] },
      { "name": "Green", "components": [ { "type": "MeshRenderer", "mesh": "course",
          "courseSize": [4, 4], "courseHoles": [1.9, 0, 7] } ] },
      { "name": "Fx", "components": [ { "type": "ParticleSystem", "shape": "donut" } ] } ] })");
    EXPECT_EQ(log.Count("KS Error: Camera on Camera: background \"stars\""), 1);
    EXPECT_EQ(log.Count("KS Error: MeshRenderer on Thing: unknown mesh \"teapot\""), 1);
    EXPECT_EQ(log.Count("unknown texture \"marble\""), 1);
    EXPECT_EQ(log.Count("MeshRenderer on Green: courseHoles needs x, z pairs"), 1);
    EXPECT_EQ(log.Count("MeshRenderer on Green: cup at (1.900000, 0.000000) is too close"), 1);
    EXPECT_EQ(log.Count("ParticleSystem on Fx: shape \"donut\""), 1);
    Frame();  // and it still draws
    EXPECT_EQ(renderer->lastList().opaque.size(), 2u) << "the untextured box and the green";
}

TEST_F(RendererSceneTest, SteadyFramesAllocateNothing) {
    LoadCourse();
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    Get<ParticleSystem>("LevelParent/particleHole")->Play();
    auto step = [&](int i) {
        ball->transform().SetLocalPosition({0, 0.5f, 0.05f * i});
        Frame();
    };
    for (int i = 0; i < 80; ++i) step(i);  // trail full, particles alive, lists grown
    Get<ParticleSystem>("LevelParent/particleHole")->Play();
    step(80);
    alloc_count::Start();
    for (int i = 81; i < 85; ++i) step(i);
    EXPECT_EQ(alloc_count::Stop(), 0);
}

// The course drawn as on a software rasteriser, with no multisampling: frames go through the
// kept still view, the green kept once in the view's target and only what the moving ball covers
// set aside and put back; onto a window, and onto a headless run's offscreen surface.
class KeptStillViewTest : public RendererSceneTest, public ::testing::WithParamInterface<bool> {
protected:
    KeptStillViewTest() {
        samples = 0;
        ownView = GetParam();
    }
};

INSTANTIATE_TEST_SUITE_P(OwnViewOrWindow, KeptStillViewTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OwnView" : "Window"; });

// Each frame is compared with the same frame drawn whole by a second device, whose drawing
// leaves the first's kept view alone.
TEST_P(KeptStillViewTest, EveryFrameIsTheFrameDrawnWholeToTheByte) {
    LoadCourse();
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    GameObject* course = scene->FindAny("LevelParent");
    auto* green = Get<MeshRenderer>("LevelParent/Green");
    auto* burst = Get<ParticleSystem>("LevelParent/particleHole");
    RenderDevice& device = renderer->device();
    ASSERT_TRUE(device.KeepsStillView());
    RenderDevice whole;
    ASSERT_TRUE(whole.Init(samples, ownView));
    whole.SetKeepStillView(false);
    int w = kWidth * 4 / 5, h = kHeight * 4 / 5;
    float ballScale = 1;
    struct Change {
        int frame;
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {25, "the green's colour",
         [&] {
             green->material().color = {0.2f, 0.6f, 0.3f, 1};
         }},
        {40, "a particle burst over the green", [&] { burst->Play(); }},
        {55, "the course's tilt",
         [&] {
             course->transform().SetLocalEulerAngles({0, 0, 3});
         }},
        {75, "the ball as big as the view", [&] { ballScale = 25; }},
        {78, "the ball back", [&] { ballScale = 1; }},
        {95, "the green hidden", [&] { green->SetEnabled(false); }},
        {100, "the green back", [&] { green->SetEnabled(true); }},
        {110, "the window larger", [&] { w = kWidth, h = kHeight; }},
    };
    int kept = 0, redrawn = 0, stripWhileRolling = 0;
    std::string stillDrawn;  // per frame: 'S' the still part was drawn, '.' it was kept
    for (int i = 0; i < 130; ++i) {
        const uint64_t stillDraws = device.StillDraws();
        // The ball rolls (its shadow and trail with it) until frame 70, then rests.
        ball->transform().SetLocalPosition({0, 0.5f, 0.06f * std::min(i, 70)});
        std::string changed;
        for (const Change& c : changes)
            if (c.frame == i) {
                c.make();
                changed = c.what;
            }
        ball->transform().SetLocalScale({ballScale, ballScale, ballScale});
        // What the window held before a frame is not part of it (after a swap a back buffer
        // holds anything): each frame starts on a window of another colour.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Frame(w, h);
        const WindowPixels throughStill = Read(w, h);
        stillDrawn += device.StillDraws() != stillDraws ? 'S' : '.';
        if (i == 24) stripWhileRolling = device.KeptStripRows();
        RenderList list = renderer->lastList();
        kept += list.still == StillPlan::Reuse;
        redrawn += list.still == StillPlan::Redraw;
        list.still = StillPlan::Off;
        // A round shape's detail is picked against the device's own shapes.
        for (DrawCommand& c : list.opaque)
            for (const char* shape : {"sphere", "box", "plane"})
                if (c.mesh == device.Shape(shape)) c.mesh = whole.Shape(shape);
        whole.DrawFrame(list, w, h);
        ASSERT_TRUE(Read(w, h).rgba == throughStill.rgba)
            << "frame " << i << " (" << changed << "), plan "
            << static_cast<int>(renderer->lastList().still);
    }
    EXPECT_GT(kept, 90);
    EXPECT_GE(redrawn, 5);
    EXPECT_LT(redrawn, 20);
    // While only the ball rolls or rests, the still part stays as it was drawn; the frame after
    // the ball covered too much of the view to set aside, it is drawn again. What is set aside
    // is kept in a strip of the view, not in a second view.
    EXPECT_EQ(stillDrawn.substr(14, 11), std::string(11, '.')) << stillDrawn;
    EXPECT_EQ(stillDrawn.substr(80, 10), std::string(10, '.')) << stillDrawn;
    EXPECT_NE(stillDrawn.substr(76, 3), "...") << stillDrawn;
    EXPECT_GT(stripWhileRolling, 0);
    EXPECT_LT(stripWhileRolling, kHeight * 4 / 5);
}

// The whole course tilting under the still camera, as before each shot: what it covers is set
// aside cut into pieces, and each frame is still the frame drawn whole, to the byte.
TEST_P(KeptStillViewTest, ACourseTiltingUnderAStillCameraIsSetAsideInPiecesToTheByte) {
    LoadCourse();
    GameObject* course = scene->FindAny("LevelParent");
    RenderDevice& device = renderer->device();
    RenderDevice whole;
    ASSERT_TRUE(whole.Init(samples, ownView));
    whole.SetKeepStillView(false);
    for (int i = 0; i < 20; ++i) Frame();
    int cut = 0;
    for (int i = 0; i < 30; ++i) {
        course->transform().SetLocalEulerAngles({0.2f * i, 0, 4.f - 0.25f * i});
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Frame();
        const WindowPixels throughStill = Read();
        cut += renderer->lastList().still == StillPlan::Reuse && device.KeptStripCut();
        RenderList list = renderer->lastList();
        list.still = StillPlan::Off;
        for (DrawCommand& c : list.opaque)
            for (const char* shape : {"sphere", "box", "plane"})
                if (c.mesh == device.Shape(shape)) c.mesh = whole.Shape(shape);
        whole.DrawFrame(list, kWidth, kHeight);
        ASSERT_TRUE(Read().rgba == throughStill.rgba) << "frame " << i;
    }
    EXPECT_GT(cut, 10) << "the tilt's frames were set aside whole";
}

// Without multisampling the view is drawn into a target of the renderer's upside down, kept or
// drawn whole, and copied onto the window the right way up; only the 3D view goes through the
// target: a frame with no camera is the window's backdrop.
TEST_P(KeptStillViewTest, TheViewShowsOnTheWindowTheRightWayUp) {
    LoadCourse();
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(renderer->lastList().still, StillPlan::Reuse);
    ExpectCourseFromTheTee(Read());

    RenderList whole = renderer->lastList();
    whole.still = StillPlan::Off;
    renderer->device().DrawFrame(whole, kWidth, kHeight);
    ExpectCourseFromTheTee(Read());

    RenderList none;
    const int w = kWidth * 4 / 5, h = kHeight * 4 / 5;
    renderer->device().DrawFrame(none, w, h);
    const WindowPixels backdrop = Read(w, h);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}})
        EXPECT_LT(Distance(At(backdrop, x, y), {0.1f, 0.1f, 0.12f, 1}), 0.01f) << x << "," << y;
}

// The strip grows to what moves, and goes back once far less has moved for a while.
TEST_P(KeptStillViewTest, TheStripGivesBackWhatABigMotionGrewIt) {
    LoadCourse();
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    RenderDevice& device = renderer->device();
    auto roll = [&](int frames, float scale) {
        ball->transform().SetLocalScale({scale, scale, scale});
        for (int i = 0; i < frames; ++i) {
            ball->transform().SetLocalPosition({0.05f * static_cast<float>(i % 40), 0.5f, 2});
            Frame();
        }
    };
    // The first frames, the green not yet settled among them, grew it once already.
    roll(StillView::kShrinkFrames + 30, 1);
    const int small = device.KeptStripRows();
    roll(20, 4);
    const int big = device.KeptStripRows();
    EXPECT_GT(big, small);
    roll(StillView::kShrinkFrames - 10, 1);
    EXPECT_EQ(device.KeptStripRows(), big) << "not yet";
    roll(20, 1);
    EXPECT_EQ(device.KeptStripRows(), small);
    EXPECT_EQ(renderer->lastList().still, StillPlan::Reuse);
}

TEST_P(KeptStillViewTest, SteadyFramesAllocateNothing) {
    LoadCourse();
    GameObject* ball = scene->FindAny("LevelParent/Ball");
    auto step = [&](int i) {
        ball->transform().SetLocalPosition({0, 0.5f, 0.05f * i});
        Frame();
    };
    for (int i = 0; i < 80; ++i) step(i);
    alloc_count::Start();
    for (int i = 80; i < 84; ++i) step(i);
    EXPECT_EQ(alloc_count::Stop(), 0);
    EXPECT_EQ(renderer->lastList().still, StillPlan::Reuse);
}

TEST(RenderComponentsWithoutRenderer, DoNothingButStillBuildTheCourse) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    RegisterCourseMesh(MeshBuilders::Global());
    SceneLoadResult r = ParseScene(kCourseScene, "t", "scenes/t.json", registry);
    ASSERT_TRUE(r.scene) << r.error;
    r.scene->Activate();
    r.scene->RunPendingStarts();
    r.scene->Update();
    auto* green = r.scene->FindAny("LevelParent/Green")->GetComponent<MeshRenderer>();
    ASSERT_NE(green->meshData(), nullptr);
    EXPECT_GT(green->meshData()->TriangleCount(), 100u);
    EXPECT_EQ(green->gpuMesh, nullptr);
    auto* ps = r.scene->FindAny("LevelParent/particleHole")->GetComponent<ParticleSystem>();
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    r.scene->FindAny("LevelParent/Ball/trail")->GetComponent<TrailRenderer>()->Clear();
}

}  // namespace
}  // namespace engine
