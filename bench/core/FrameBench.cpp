// SPDX-License-Identifier: MIT
// One frame of the main loop with nothing to draw: 2,000 objects in a tree, 500 of them with a
// live component that does a little work each frame and each physics step, a few delayed calls
// and routines pending. Measures the engine's own overhead per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"

using namespace engine;

namespace {

constexpr OperationName kTick{"Tick"};

class Spinner : public ComponentBase<Spinner> {
public:
    float angle = 0;
    void Awake() override {
        RegisterOperation(kTick, [this] { angle += 1; });
    }
    void Update() override { angle += Time::deltaTime() * 30; }
    void FixedUpdate() override { angle *= 0.999f; }
};

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(Engine::Config{});
    auto scene = std::make_unique<Scene>("bench");
    std::vector<GameObject*> parents;
    for (int i = 0; i < 2000; ++i) {
        GameObject* parent =
            parents.empty() || i % 10 == 0 ? nullptr : parents[static_cast<size_t>(i / 10)];
        // Built in place: GCC 12 at -O3 takes "o" + to_string for an overlapping copy.
        std::string name = "o";
        name += std::to_string(i);
        GameObject* o = scene->CreateObject(name, parent);
        if (i % 4 == 0) {
            auto* s = o->AddComponent<Spinner>();
            (void)s;
        }
        parents.push_back(o);
    }
    engine.SetScene(std::move(scene));
    engine.Frame();
    for (auto _ : state) engine.Frame();
    state.counters["components"] = static_cast<double>(engine.scene()->LiveComponentCount());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
