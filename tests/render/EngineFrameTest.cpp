// SPDX-License-Identifier: MIT
// The Renderer as the main loop runs it: added as a system, fed the live scene, its late update
// and drawing called at their fixed points of every frame, a scene change leaving nothing
// registered from the old scene, and a scene loaded in the background prepared while it is held
// back, so that its hand-over frame compiles and uploads nothing and frees what only the old
// scene drew with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HeadlessGL.h"
#include "engine/app/Engine.h"
#include "engine/gpu/GpuWork.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneFile.h"
#include "game/CourseMesh.h"

namespace engine {
namespace {

using testing_gl::kHeight;
using testing_gl::kWidth;

const char* kScene = R"({ "objects": [
  { "name": "Camera", "position": [0, 3, -6], "rotation": [20, 0, 0],
    "components": [ { "type": "Camera" } ] },
  { "name": "Sun", "rotation": [60, 0, 0], "components": [ { "type": "Light" } ] },
  { "name": "Green", "components": [ { "type": "MeshRenderer", "mesh": "course",
      "courseSize": [6, 20], "courseSubdivisions": 20, "courseHoles": [0, 4], "texture": "grass" } ] },
  { "name": "Ball", "position": [0, 0.5, 0],
    "components": [ { "type": "MeshRenderer", "mesh": "sphere", "castShadow": true } ],
    "children": [ { "name": "trail", "components": [ { "type": "TrailRenderer" } ] } ] },
  { "name": "fx", "position": [0, 0.5, 4],
    "components": [ { "type": "ParticleSystem", "playOnAwake": true, "lifetime": 0.5,
                      "lifetimeRandom": 0 } ] } ] })";

class EngineFrameTest : public testing_gl::HeadlessGLTest {};

TEST_F(EngineFrameTest, MainLoopDrivesParticlesTrailsAndDrawing) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    RegisterCourseMesh(MeshBuilders::Global());
    Engine::Config config;
    config.registry = &registry;
    Engine engine(config);
    engine.SetScreenSize(kWidth, kHeight);
    auto owned = std::make_unique<Renderer>();
    Renderer* renderer = owned.get();
    ASSERT_TRUE(renderer->Init(4));
    engine.AddSystem(std::move(owned));

    SceneLoadResult r = ParseScene(kScene, "t", "scenes/t.json", registry);
    ASSERT_TRUE(r.scene) << r.error;
    engine.SetScene(std::move(r.scene));
    EXPECT_EQ(renderer->MeshRendererCount(), 2u);

    GameObject* ball = engine.scene()->FindAny("Ball");
    auto* fx = engine.scene()->FindAny("fx")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(fx->IsPlaying()) << "played when enabled";
    for (int i = 0; i < 10; ++i) {
        ball->transform().SetLocalPosition({0, 0.5f, 0.2f * i});
        engine.Frame();
    }
    EXPECT_EQ(engine.scene()->FindAny("Ball/trail")->GetComponent<TrailRenderer>()->PointCount(),
              10);
    EXPECT_EQ(renderer->lastList().shadows.size(), 1u);
    EXPECT_EQ(renderer->lastList().cameras.size(), 1u);
    // The frame reached the window: the green fills the lower middle.
    Color c = At(Read(), kWidth / 2, kHeight * 7 / 8);
    EXPECT_GT(c.g, c.r + 0.1f);
    EXPECT_GT(c.g, c.b + 0.1f);
    for (int i = 0; i < 40; ++i) engine.Frame();  // past the particles' half-second life
    EXPECT_FALSE(fx->IsPlaying());

    // A new scene: the old components are gone from the renderer before the new ones arrive.
    engine.SetScene(std::make_unique<Scene>("empty"));
    EXPECT_EQ(renderer->MeshRendererCount(), 0u);
    engine.Frame();
    EXPECT_TRUE(renderer->lastList().cameras.empty());
    EXPECT_TRUE(renderer->lastList().opaque.empty());
}

// A loading screen of its own making: a wooden board on a course mesh of its own, no camera.
const char* kLoadingScene = R"({ "objects": [
  { "name": "Board", "components": [ { "type": "MeshRenderer", "mesh": "course",
      "courseSize": [2, 3], "courseSubdivisions": 4, "courseHoles": [0, 1], "texture": "wood" } ] },
  { "name": "Sign", "components": [ { "type": "MeshRenderer", "mesh": "box", "texture": "wood" } ] }
] })";

int64_t ObjectsIn(const Scene& scene) {
    struct Count {
        int64_t n = 0;
        void Walk(const GameObject& o) {
            ++n;
            for (size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i));
        }
    } c;
    for (size_t i = 0; i < scene.RootCount(); ++i) c.Walk(*scene.Root(i));
    return c.n;
}

TEST_F(EngineFrameTest, AHeldSceneIsPreparedSoItsHandOverBuildsNothingAndFreesTheOldScene) {
    namespace fs = std::filesystem;
    const fs::path assets =
        fs::temp_directory_path() / ("plovarn-handover-" + std::to_string(::getpid()));
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes/next.json") << kScene;

    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    RegisterCourseMesh(MeshBuilders::Global());
    Engine::Config config;
    config.registry = &registry;
    config.assetsDir = assets.string();
    config.awaitBackgroundLoads = true;
    Engine engine(config);
    engine.SetScreenSize(kWidth, kHeight);
    auto owned = std::make_unique<Renderer>();
    Renderer* renderer = owned.get();
    // As the program starts: the programs wait for the held scene's preparation.
    ASSERT_TRUE(renderer->Init(0, false, /*deferPrograms=*/true));
    engine.AddSystem(std::move(owned));
    const int64_t objectsBefore = GameObject::AliveCount();

    SceneLoadResult loading = ParseScene(kLoadingScene, "loading", "scenes/loading.json", registry);
    ASSERT_TRUE(loading.scene) << loading.error;
    engine.SetScene(std::move(loading.scene));
    engine.Frame();
    ASSERT_TRUE(renderer->device().Textures().Has("wood"));
    ASSERT_EQ(renderer->CourseMeshCount(), 1u);

    const GpuWork atStart = GpuWork::Now();
    AsyncSceneLoad* load = engine.LoadSceneAsync("next");
    load->allowSceneActivation = false;
    for (int i = 0; i < 60; ++i) engine.Frame();
    ASSERT_EQ(engine.scene()->name(), "loading") << "held back";
    const GpuWork held = GpuWork::Now() - atStart;
    EXPECT_GE(held.programsLinked, 7u) << "matte, shiny, sky, particle, trail, blit, blur";
    EXPECT_GE(held.texturesUploaded, 1u) << "grass";
    EXPECT_GE(held.meshesUploaded, 1u) << "the next scene's green";

    load->allowSceneActivation = true;
    const GpuWork beforeHandOver = GpuWork::Now();
    engine.Frame();
    ASSERT_EQ(engine.scene()->name(), "next");
    engine.Frame();
    engine.Frame();
    const GpuWork handOver = GpuWork::Now() - beforeHandOver;
    EXPECT_EQ(handOver.programsLinked, 0u);
    EXPECT_EQ(handOver.texturesUploaded, 0u);
    EXPECT_EQ(handOver.meshesUploaded, 0u);
    EXPECT_EQ(renderer->lastList().opaque.size(), 2u) << "the next scene is drawn";

    // Nothing of the loading screen is left: its objects, its texture, its course mesh.
    EXPECT_EQ(GameObject::AliveCount() - objectsBefore, ObjectsIn(*engine.scene()));
    EXPECT_FALSE(renderer->device().Textures().Has("wood"));
    EXPECT_TRUE(renderer->device().Textures().Has("grass"));
    EXPECT_EQ(renderer->CourseMeshCount(), 1u);
    fs::remove_all(assets);
}

}  // namespace
}  // namespace engine
