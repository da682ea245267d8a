// SPDX-License-Identifier: MIT
// A menu screen of 60 widgets (buttons with labels and icons, a toggle, a slider, an input
// field, panels and texts) run as the main loop runs it: widget events, then layout and quads,
// with a third of the widgets sliding and scaling every frame the way screen transitions move
// them, and the pointer moving. Reports quads, draw calls and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/app/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/GlTestContext.h"
#include "tests/ui/SceneJson.h"

namespace {

using namespace engine;
using namespace engine::test;

// 60 widget objects: 1 panel, 1 title, 12 buttons (pill, icon, label = 36), a toggle (3),
// a slider (4), an input field (3), 12 score texts.
std::string MenuScene() {
    // Children of the canvas, in the order added. Button and score names carry their index, and
    // Rig looks the buttons up by those names, so the two must change together.
    std::vector<json> children;
    children.push_back(
        Obj("Panel", {At({0, 0}, {500, 900}),
                      Comp("Image", {{"sprite", "RoundedRect"}, {"imageType", "Sliced"}})}));
    children.push_back(Obj("Title", {At({0, 400}, {500, 90}),
                                     Comp("Text", {{"text", "MINI PUTT"}, {"fontSize", 64}})}));
    // One sprite per button: the loop below indexes this array up to 11, so its length and the
    // loop bound must stay equal.
    const char* icons[] = {"Play",    "Gear",  "Chart", "Info",   "Home",    "Back",
                           "Restart", "Pause", "Star",  "Trophy", "Speaker", "Flag"};
    for (int i = 0; i < 12; ++i) {
        // Two columns, six rows: an even i goes left, an odd one right, and the integer division i
        // / 2 gives the row. For i = 5, x is 120 and y is 300 - 2 * 95 = 110.
        float x = (i % 2) ? 120 : -120, y = 300 - (i / 2) * 95;
        children.push_back(Obj(
            "Btn" + std::to_string(i),
            {At({x, y}, {220, 84}), Comp("Image", {{"sprite", "Pill"}, {"imageType", "Sliced"}}),
             Comp("Button")},
            {Obj("Icon", {At({-70, 0}, {40, 40}),
                          Comp("Image", {{"sprite", icons[i]}, {"preserveAspect", true}})}),
             Obj("Label",
                 {At({25, 0}, {140, 60}),
                  Comp("Text", {{"text", "BUTTON " + std::to_string(i)}, {"fontSize", 26}})})}));
    }
    children.push_back(
        Obj("Toggle", {At({-150, -300}, {200, 60}), Comp("Toggle")},
            {Obj("Background", {At({-70, 0}, {50, 50}), Comp("Image", {{"sprite", "RoundedRect"}})},
                 {Obj("Checkmark", {Stretch(), Comp("Image", {{"sprite", "Check"}})})})}));
    children.push_back(
        Obj("Slider",
            {At({100, -300}, {260, 30}), Comp("Image", {{"color", "#FFFFFF40"}}),
             Comp("Slider", {{"value", 0.4}})},
            {Obj("Fill Area", {Stretch()}, {Obj("Fill", {Stretch(), Comp("Image")})}),
             Obj("Handle Slide Area", {Stretch()},
                 {Obj("Handle", {At({0, 0}, {36, 36}), Comp("Image", {{"sprite", "Circle"}})})})}));
    children.push_back(Obj(
        "Field",
        {At({0, -370}, {440, 64}),
         Comp("Image", {{"sprite", "RoundedRect"}, {"imageType", "Sliced"}}), Comp("InputField")},
        {Obj("Text", {Stretch(), Comp("Text", {{"fontSize", 26}})}),
         Obj("Placeholder",
             {Stretch(), Comp("Text", {{"text", "TYPE A COMMAND"}, {"fontSize", 26}})})}));
    // Two rows of six: i = 7 lands in column 1 of row 1, at x = -200 + 80 = -120 and y = -420 - 30
    // = -450.
    for (int i = 0; i < 12; ++i)
        children.push_back(
            Obj("Score" + std::to_string(i),
                {At({-200.f + (i % 6) * 80, -420.f - (i / 6) * 30}, {80, 30}),
                 Comp("Text", {{"text", std::to_string(i * 1234)}, {"fontSize", 20}})}));
    return CanvasScene(children);
}

// Holds one engine with the menu scene loaded. The engine's config points at registry, so registry
// is declared first and destroyed last. The raw pointers are borrowed: ui from the engine, moving
// from the scene.
struct Rig {
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    std::vector<RectTransform*> moving;

    // Component types must be registered before the scene text is parsed, and the scene must be
    // set before the buttons can be found in it.
    explicit Rig(bool draw) {
        RegisterUiComponents(registry);
        Engine::Config c;
        c.registry = &registry;
        engine = std::make_unique<Engine>(c);
        engine->SetScreenSize(1080, 1920);
        UiSystemOptions o;
        o.fontPath = PLOVARN_TEST_FONT;
        o.draw = draw;
        ui = static_cast<UiSystem*>(engine->AddSystem(std::make_unique<UiSystem>(o)));
        SceneLoadResult r = ParseScene(MenuScene(), "bench", "bench scene", registry);
        // Without a scene there is nothing to measure, so the program stops here with the parser's
        // message.
        if (!r.scene) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            std::abort();
        }
        engine->SetScene(std::move(r.scene));
        for (int i = 0; i < 12; ++i)
            moving.push_back(engine->scene()
                                 ->FindAny("Canvas/Btn" + std::to_string(i))
                                 ->GetComponent<RectTransform>());
        // A whole engine frame runs once here; Step afterwards drives the UI system directly.
        engine->Frame();
    }

    // One frame's widget work as the main loop does it, with transition-like motion.
    void Step(int frame, bool draw) {
        // Motion repeats every 60 frames, with t running from 0 to 59/60; frame 90 gives 0.5.
        float t = (frame % 60) / 60.f;
        for (RectTransform* rt : moving) {
            // Only the sign of the current x is reused, and the size is rebuilt from 120, so the
            // offset can't drift over a long run. At t = 0.5 a left button sits at -126 with a
            // scale of 0.75.
            rt->anchoredPosition.x = (rt->anchoredPosition.x > 0 ? 120.f : -120.f) * (1 + t * 0.1f);
            rt->transform().SetLocalScale({1 - t * 0.5f, 1 - t * 0.5f, 1});
        }
        InputState& in = engine->input();
        in.BeginFrame();
        // The pointer sweeps x from 540 to 739, one unit a frame, then jumps back.
        in.MovePointer({540.f + (frame % 200), 900.f}, 1920.f);
        Scene& scene = *engine->scene();
        ui->WidgetEvents(scene);
        if (draw)
            ui->Render(scene, 1080, 1920);
        else
            ui->LayOut(scene, 1080, 1920, true);
    }
};

// Quads and draw calls describe the last frame run, while allocations are averaged over the
// measured ones. Zero frames reports 0 instead of dividing by it.
void Report(benchmark::State& state, Rig& rig, long allocations, long frames) {
    state.counters["quads"] = double(rig.ui->mesh().QuadCount());
    state.counters["drawCalls"] = rig.ui->LastDrawCalls();
    state.counters["allocs/frame"] = frames ? double(allocations) / frames : 0;
}

void BM_UiFrameCpu(benchmark::State& state) {
    Rig rig(false);
    int frame = 0;
    // 120 steps are two full motion cycles, so measuring starts again at t = 0.
    for (int i = 0; i < 120; ++i) rig.Step(frame++, false);  // warm: layouts done, buffers grown
    long frames = 0;
    alloc_count::Start();
    for (auto _ : state) {
        rig.Step(frame++, false);
        ++frames;
    }
    // Stop() is evaluated before Report's body runs, so allocations made by filling the counters
    // are not included.
    Report(state, rig, alloc_count::Stop(), frames);
}
BENCHMARK(BM_UiFrameCpu)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithGlDraw(benchmark::State& state) {
    // Declared before the rig so that the context exists when the drawing UI system is built and
    // is still there when it is destroyed.
    GlTestContext gl(1080, 1920);
    if (!gl.Ok()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Rig rig(true);
    int frame = 0;
    for (int i = 0; i < 120; ++i) rig.Step(frame++, true);
    long frames = 0;
    alloc_count::Start();
    for (auto _ : state) {
        rig.Step(frame++, true);
        ++frames;
    }
    Report(state, rig, alloc_count::Stop(), frames);
}
BENCHMARK(BM_UiFrameWithGlDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
