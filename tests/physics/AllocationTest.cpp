// SPDX-License-Identifier: MIT
// A steady physics step allocates nothing: shots rolled over a turning course with a sliding
// obstacle, through trigger volumes, put back on the tee and switched kinematic and back each
// time, as the game does.
#include <cmath>

#include <LinearMath/btAlignedAllocator.h>

#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

namespace physics_test {
namespace {

// Counts trigger entries without allocating.
class EntryCounter : public ComponentBase<EntryCounter> {
public:
    int entries = 0;
    void OnTriggerEnter(GameObject&) override { ++entries; }
};

std::shared_ptr<TriangleMesh> Grid(float size, float cell) {
    auto m = std::make_shared<TriangleMesh>();
    int n = static_cast<int>(std::lround(size / cell));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            m->positions.push_back({-size / 2 + i * cell, 0, -size / 2 + j * cell});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            uint32_t a = i * (n + 1) + j, b = a + 1, c = a + n + 2, d = a + n + 1;
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

TEST(Allocation, SteadyStepsAllocateNothing) {
    Playground p;
    GameObject* root = p.Object("LevelParent", {});
    p.Object("green", {0, 0, 10}, root)->AddComponent<MeshCollider>()->SetMesh(Grid(30, 0.5f));
    p.Box("wallL", {-4, 0.5f, 10}, {0.2f, 1, 30}, root);
    p.Box("wallR", {4, 0.5f, 10}, {0.2f, 1, 30}, root);
    for (int i = 0; i < 40; ++i)
        p.Box("post" + std::to_string(i), {(i % 2 ? -3.5f : 3.5f), 0.5f, 1.f + i * 0.5f},
              {0.2f, 1, 0.2f}, root);
    p.Trigger("missedTrigger", {0, 0.5f, 14}, {8, 2, 0.6f}, root);
    p.Trigger("holeTrigger1", {1, 0.5f, 8}, {1, 1, 1}, root);
    GameObject* mushroom = p.Object("mushroom", {0, 0, 5}, root);
    auto* post = mushroom->AddComponent<CylinderCollider>();
    post->SetRadius(0.6f);
    post->SetCenter({0, 0.5f, 0});
    mushroom->AddComponent<RigidBody>()->SetKinematic(true);
    GameObject* ball = p.Ball("Ball", {0, 0.5f, 0}, 0.5f, root);
    auto* counter = ball->AddComponent<EntryCounter>();
    p.Start();
    Scene& scene = *p.engine_.scene();
    RigidBody& rb = Body(ball);

    // Everything repeats every 300 steps (three shots), so after a few rounds every pool and list
    // has met its largest need.
    const float turn = 2 * 3.14159265f / 100;
    int step = 0;
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i, ++step) {
            root->transform().SetEulerAngles({0, 0, 3.f * std::sin(step * turn)});
            mushroom->transform().SetLocalPosition({4.f * std::sin(step * 2 * turn), 0, 5});
            switch (step % 100) {
                case 0:  // back on the tee
                    rb.SetVelocity({});
                    rb.SetPosition({0, 0.5f, 0});
                    rb.SetKinematic(true);
                    break;
                case 10:  // the shot
                    rb.SetKinematic(false);
                    rb.SetVelocity({0.3f * static_cast<float>(step / 100 % 3 - 1), 0, 12});
                    break;
                default: break;
            }
            p.physics_->PhysicsStep(scene, 0.02f);
            p.physics_->LateUpdate(scene);
        }
    };
    run(900);  // warm up
    int before = counter->entries;
    alloc_count::Start();
    run(900);
    long allocations = alloc_count::Stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_GE(counter->entries - before, 6) << "the shots went through the volumes";
}

TEST(Allocation, TheCounterSeesCppAndBulletAllocations) {
    alloc_count::Start();
    delete new int(7);
    void* b = btAlignedAlloc(64, 16);
    btAlignedFree(b);
    EXPECT_EQ(alloc_count::Stop(), 2) << "both kinds are counted, so a zero above means none";
}

}  // namespace
}  // namespace physics_test
