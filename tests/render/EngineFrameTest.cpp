// The Renderer as the main loop runs it: added as a system, fed the live scene, its late update
// and drawing called at their fixed points of every frame, and a scene change leaving nothing
// registered from the old scene.
#include <gtest/gtest.h>

#include "HeadlessGL.h"
#include "engine/app/Engine.h"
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

}  // namespace
}  // namespace engine
