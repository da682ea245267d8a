// SPDX-License-Identifier: MIT
// Cost of drawing a frame of the course at a phone's 540x960 on the offscreen GL context: the
// Renderer's own work (gathering the components, filling the draw list, issuing GL calls) and,
// separately, the whole frame waited out with glFinish (on a software GL that is the drawing
// itself). With and without the blur of the menus. PLOVARN_RENDER_PREVIEW=<file.png> writes
// the frame drawn, for a look.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/GL.h"
#include "engine/platform/Platform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneFile.h"
#include "game/CourseMesh.h"

namespace {

using namespace engine;

// The window, the rendered view and the saved preview all take this one size, so the three agree
// on which pixels make up a frame.
constexpr int kW = 540, kH = 960;

// Names here are part of the code's contract: "Camera", "LevelParent/Ball" and
// "LevelParent/particleHole" are looked up by path and used straight away, so renaming or moving
// one means changing its lookup too. The parts are laid out to meet: with a box one unit across,
// the base runs from z = 22 - 25.6 = -3.6 to 47.6, which is where the back rail begins (47.9 -
// 0.3).
const char* kScene = R"({
  "objects": [
    { "name": "Camera", "position": [0, 10.4, -11.35], "rotation": [18, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60 }, { "type": "BlurEffect", "strength": 8 } ] },
    { "name": "Sun", "rotation": [60, -35, 0], "components": [ { "type": "Light" } ] },
    { "name": "Ground", "position": [0, -0.9, 30], "scale": [200, 1, 200],
      "components": [ { "type": "MeshRenderer", "mesh": "plane", "color": "#5fae4aff" } ] },
    { "name": "LevelParent", "rotation": [0, 0, 1.5],
      "children": [
        { "name": "Green", "position": [0, 0, 22],
          "components": [ { "type": "MeshRenderer", "mesh": "course", "texture": "grass",
                            "tiling": [0.5, 0.5], "courseSize": [7, 50], "courseSubdivisions": 50,
                            "courseHoles": [0, -2, -1.5, 10, 1.7, 18] } ] },
        { "name": "Base", "position": [0, -1.3, 22], "scale": [8.2, 0.9, 51.2],
          "components": [ { "type": "MeshRenderer", "mesh": "box", "texture": "wood", "material": "wood",
                            "tiling": [2, 1] } ] },
        { "name": "RailLeft", "position": [-3.8, -0.2, 22], "scale": [0.6, 1.3, 51.2],
          "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "wood", "texture": "wood" } ] },
        { "name": "RailRight", "position": [3.8, -0.2, 22], "scale": [0.6, 1.3, 51.2],
          "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "wood", "texture": "wood" } ] },
        { "name": "RailBack", "position": [0, -0.2, 47.9], "scale": [8.2, 1.3, 0.6],
          "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "wood", "texture": "wood" } ] },
        { "name": "Ball", "position": [0, 0.5, 0],
          "components": [ { "type": "MeshRenderer", "mesh": "sphere", "specular": 0.6, "shininess": 48,
                            "castShadow": true } ],
          "children": [ { "name": "trail",
                          "components": [ { "type": "TrailRenderer", "time": 0.6, "width": 0.45 } ] } ] },
        { "name": "mushroom", "position": [1, 0, 14],
          "children": [
            { "name": "stem", "position": [0, 0.5, 0], "scale": [0.6, 1, 0.6],
              "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "color": "#f4ead2ff" } ] },
            { "name": "cap", "position": [0, 1.15, 0], "scale": [1.8, 0.9, 1.8],
              "components": [ { "type": "MeshRenderer", "mesh": "sphere", "color": "#e8483cff",
                                "specular": 0.3 } ] } ] },
        { "name": "flag", "position": [1.7, 0, 40],
          "children": [
            { "name": "pole", "position": [0, 1.5, 0], "scale": [0.08, 3, 0.08],
              "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "color": "#ffffffff" } ] },
            { "name": "cloth", "position": [0.5, 2.6, 0], "scale": [1, 0.6, 0.04],
              "components": [ { "type": "MeshRenderer", "mesh": "box", "color": "#ffcc22ff" } ] } ] },
        { "name": "particleHole", "position": [0, 0.3, 20],
          "components": [ { "type": "ParticleSystem", "burstCount": 40, "maxParticles": 64,
                            "lifetime": 5, "gravity": 1, "drag": 1.5 } ] }
      ] },
    { "name": "Trees",
      "children": [
        { "name": "t1", "position": [-7, 0, 18],
          "children": [
            { "name": "trunk", "position": [0, 1, 0], "scale": [0.5, 2, 0.5],
              "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "texture": "bark" } ] },
            { "name": "crown", "position": [0, 3, 0], "scale": [2.6, 2.6, 2.6],
              "components": [ { "type": "MeshRenderer", "mesh": "sphere", "texture": "leaves" } ] } ] },
        { "name": "t2", "position": [7.5, 0, 30],
          "children": [
            { "name": "trunk", "position": [0, 1, 0], "scale": [0.5, 2, 0.5],
              "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "texture": "bark" } ] },
            { "name": "crown", "position": [0, 3.2, 0], "scale": [1.6, 3.2, 1.6],
              "components": [ { "type": "MeshRenderer", "mesh": "cone", "texture": "leaves" } ] } ] }
      ] }
  ]
})";

// Member order matters: members are destroyed in reverse, so the scene goes first, then the
// renderer, and the platform outlives both.
struct Fixture {
    Platform platform;
    // A fixed step of 1/60 s keeps animated things the same from run to run, however long a frame
    // really takes to draw.
    Clock clock{Clock::Source::Fixed, 1.0 / 60.0};
    ComponentRegistry registry;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Scene> scene;
    // Stays false on every early return from the constructor, when scene may still be null;
    // callers check it before calling SetBlur, Warm or Frame.
    bool ok = false;

    // The order is needed: the platform comes up before the renderer initialises on it, and the
    // component types and the course mesh are registered before the JSON that names them is
    // parsed.
    Fixture() {
        PlatformOptions o;
        o.width = kW;
        o.height = kH;
        o.headless = true;
        o.msaaSamples = 0;
        if (!platform.Init(o)) return;
        RegisterRenderComponents(registry);
        RegisterCourseMesh(MeshBuilders::Global());
        renderer = std::make_unique<Renderer>();
        if (!renderer->Init()) return;
        // Hands out the address of a member, so the fixture must stay where it was built; Get
        // keeps it in a static and gives out references.
        Time::Bind(&clock);
        SceneLoadResult r = ParseScene(kScene, "bench", "bench", registry);
        if (!r.scene) {
            // The parser's reason is logged here because ok tells the caller only yes or no.
            Log::Error(r.error);
            return;
        }
        scene = std::move(r.scene);
        scene->Activate();
        ok = true;
    }
    void Frame(int i) {
        clock.BeginFrame();
        // Moves the ball 0.05 along z per frame and wraps every 100: i = 99 puts it at 4.95, i =
        // 100 back at 0. The trail is its child, so it has movement to draw.
        scene->FindAny("LevelParent/Ball")
            ->transform()
            .SetLocalPosition({0, 0.5f, 0.05f * (i % 100)});
        renderer->LateUpdate(*scene);
        renderer->Render(*scene, kW, kH);
    }
};

Fixture& Get() {
    // Built on the first call and shared by every run after it, so one window and renderer serve
    // the whole process. Blur, clock and particles carry over from one run to the next.
    static Fixture f;
    return f;
}

// The setting outlasts the run that made it, so each benchmark sets it both ways instead of
// relying on a default.
void SetBlur(Fixture& f, bool on) {
    f.scene->FindAny("Camera")->GetComponent<BlurEffect>()->SetEnabled(on);
}

// Starts the particle burst and draws 30 frames, half a second on the fixed clock, before timing.
// The closing glFinish keeps that drawing out of the first measured frame.
void Warm(Fixture& f) {
    f.scene->FindAny("LevelParent/particleHole")->GetComponent<ParticleSystem>()->Play();
    for (int i = 0; i < 30; ++i) f.Frame(i);
    glFinish();
}

// The Renderer's CPU work for a frame; the GL may still be drawing when it returns.
void BM_RenderSubmit(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Set before warming up, so the untimed frames take the same path, blurred or not, as the
    // measured ones.
    SetBlur(f, state.range(0) != 0);
    Warm(f);
    int i = 0;
    for (auto _ : state) {
        f.Frame(i++);
        state.PauseTiming();
        glFinish();  // keep the GL's queue from piling up into the next measurement
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderSubmit)->Arg(0)->Arg(1)->ArgName("blur")->Unit(benchmark::kMicrosecond);

// The whole frame, drawing included (llvmpipe draws on the CPU, in its own threads).
void BM_RenderFrameFinished(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    SetBlur(f, state.range(0) != 0);
    // The library may call this function several times with growing iteration counts, and each
    // call warms up again.
    Warm(f);
    int i = 0;
    for (auto _ : state) {
        f.Frame(i++);
        // Inside the timed part, unlike in BM_RenderSubmit, so the wait for drawing counts. The
        // CPU column covers the calling thread by default; work in the rasteriser's own threads
        // shows in the wall time.
        glFinish();
    }
    // Runs after the timed loop, so saving costs the measurement nothing. Repeated calls overwrite
    // the picture, leaving the last one.
    if (const char* file = std::getenv("PLOVARN_RENDER_PREVIEW")) {
        std::string path(file);
        // The blurred picture keeps only the file name and goes to /tmp: "out/a.png" becomes
        // "/tmp/blur-a.png", while the plain one is written to "out/a.png" itself. Without a
        // slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        if (state.range(0)) path = std::string("blur-") + path.substr(path.find_last_of('/') + 1);
        SaveWindowScreenshot(state.range(0) ? "/tmp/" + path : std::string(file), kW, kH);
    }
}
BENCHMARK(BM_RenderFrameFinished)->Arg(0)->Arg(1)->ArgName("blur")->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so a program linking this must not bring another.
BENCHMARK_MAIN();
