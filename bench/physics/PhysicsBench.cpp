// SPDX-License-Identifier: MIT
// What one physics step costs the game: a ball rolling across a green among 50 static colliders
// (walls, posts, trigger volumes), measured as it is, with the course root turned at every step
// (every collider follows it), and with the green a finely split triangle mesh. The ball is put
// back at the start when it has rolled away, as the game puts it back on the tee.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace {
using namespace engine;

enum class Green { Box, Mesh };

std::shared_ptr<TriangleMesh> GreenMesh(float sizeX, float sizeZ, float cell) {
    auto m = std::make_shared<TriangleMesh>();
    int nx = static_cast<int>(sizeX / cell), nz = static_cast<int>(sizeZ / cell);
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= nz; ++j)
            m->positions.push_back({-sizeX / 2 + i * cell, 0, -sizeZ / 2 + j * cell});
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            uint32_t a = i * (nz + 1) + j, b = a + 1, c = a + nz + 2, d = a + nz + 1;
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

// The course: 50 static colliders (a green 8 x 50, its two walls, posts) and two trigger
// volumes under one root, and the ball.
struct Course {
    Engine engine{Engine::Config{}};
    PhysicsSystem* physics = nullptr;
    Scene* scene = nullptr;
    GameObject* root = nullptr;
    RigidBody* ball = nullptr;

    explicit Course(Green green) {
        RegisterPhysicsComponents(ComponentRegistry::Global());
        physics = static_cast<PhysicsSystem*>(engine.AddSystem(std::make_unique<PhysicsSystem>()));
        auto s = std::make_unique<Scene>("bench");
        root = s->CreateObject("LevelParent");
        GameObject* g = s->CreateObject("green", root);
        if (green == Green::Box) {
            g->transform().SetLocalPosition({0, -0.5f, 20});
            g->AddComponent<BoxCollider>()->SetSize({8, 1, 50});
        } else {
            g->transform().SetLocalPosition({0, 0, 20});
            g->AddComponent<MeshCollider>()->SetMesh(GreenMesh(8, 50, 0.5f));
        }
        int statics = 1;  // the green
        auto box = [&](const std::string& name, Vector3 at, Vector3 size, bool trigger) {
            GameObject* o = s->CreateObject(name, root);
            o->transform().SetLocalPosition(at);
            auto* c = o->AddComponent<BoxCollider>();
            c->SetSize(size);
            c->SetTrigger(trigger);
            if (!trigger) ++statics;
        };
        box("wallL", {-4.1f, 0.5f, 20}, {0.2f, 1, 50}, false);
        box("wallR", {4.1f, 0.5f, 20}, {0.2f, 1, 50}, false);
        box("missedTrigger", {0, 0.5f, 24}, {8, 2, 0.6f}, true);
        box("holeTrigger1", {0, -0.4f, 18}, {1, 0.6f, 1}, true);
        for (int i = 0; statics < 50; ++i)
            box("post" + std::to_string(i), {(i % 2 ? -3.f : 3.f), 0.5f, 2.f + i * 0.9f},
                {0.3f, 1, 0.3f}, false);
        GameObject* b = s->CreateObject("Ball", root);
        b->transform().SetLocalPosition({0, 0.5f, 0});
        b->AddComponent<SphereCollider>();
        ball = b->AddComponent<RigidBody>();
        scene = s.get();
        engine.SetScene(std::move(s));
        Shoot();
        for (int i = 0; i < 200; ++i) Step(i);  // settled, pools grown
    }
    void Shoot() {
        ball->SetPosition({0, 0.5f, 0});
        ball->SetVelocity({0.6f, 0, 8});
    }
    void Step(int i, bool turn = false) {
        if (turn) root->transform().SetEulerAngles({0, 0, 3.f * std::sin(i * 0.05f)});
        if (ball->position().z > 40 || ball->position().y < -2) Shoot();
        physics->PhysicsStep(*scene, 0.02f);
        physics->LateUpdate(*scene);
    }
};

void Run(benchmark::State& state, Green green, bool turn) {
    Course course(green);
    int i = 0;
    for (auto _ : state) course.Step(i++, turn);
    PhysicsSystem::Stats st = course.physics->stats();
    state.counters["statics"] = st.staticColliders;
    state.counters["triggers"] = st.triggers;
    state.SetItemsProcessed(state.iterations());
}

void BM_StepRollingBall(benchmark::State& state) { Run(state, Green::Box, false); }
void BM_StepRollingBallCourseTurning(benchmark::State& state) { Run(state, Green::Box, true); }
void BM_StepRollingBallOnMeshGreen(benchmark::State& state) { Run(state, Green::Mesh, false); }
void BM_StepRollingBallOnMeshGreenTurning(benchmark::State& state) {
    Run(state, Green::Mesh, true);
}

BENCHMARK(BM_StepRollingBall);
BENCHMARK(BM_StepRollingBallCourseTurning);
BENCHMARK(BM_StepRollingBallOnMeshGreen);
BENCHMARK(BM_StepRollingBallOnMeshGreenTurning);

}  // namespace
