// SPDX-License-Identifier: MIT
// A small physics playground for tests: an engine on a fixed clock with the physics system, a
// scene built in code with helpers for floors, walls, balls and trigger volumes, and a component
// that writes down the trigger volumes its object enters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using namespace engine;

struct TriggerLog {
    std::vector<std::string> lines;  // "tag:volumeName"
};

// Writes "tag:volume" for every trigger entry its object gets.
class TriggerRecorder : public ComponentBase<TriggerRecorder> {
public:
    TriggerLog* log = nullptr;
    std::string tag = "r";
    void OnTriggerEnter(GameObject& other) override {
        if (log) log->lines.push_back(tag + ":" + other.name());
    }
};

inline RigidBody& Body(GameObject* o) { return *o->GetComponent<RigidBody>(); }

// One engine with its physics and a scene being built; a test may make several, one after another.
class Playground {
public:
    Playground() : engine_(Engine::Config{}) {
        RegisterPhysicsComponents(ComponentRegistry::Global());
        physics_ =
            static_cast<PhysicsSystem*>(engine_.AddSystem(std::make_unique<PhysicsSystem>()));
        building_ = std::make_unique<Scene>("physics");
        scene_ = building_.get();
    }

    GameObject* Object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject* o = scene_->CreateObject(name, parent);
        o->transform().SetLocalPosition(position);
        return o;
    }
    // A static box; `euler` turns it (degrees, local).
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size,
                    GameObject* parent = nullptr, Vector3 euler = {}) {
        GameObject* o = Object(name, position, parent);
        o->transform().SetLocalEulerAngles(euler);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    // A floor whose top is at y = top, large in X and Z.
    GameObject* Floor(float top = 0, GameObject* parent = nullptr, Vector3 euler = {}) {
        return Box("floor", {0, top - 0.5f, 0}, {40, 1, 80}, parent, euler);
    }
    GameObject* Trigger(const std::string& name, Vector3 position, Vector3 size,
                        GameObject* parent = nullptr) {
        GameObject* o = Box(name, position, size, parent);
        o->GetComponent<BoxCollider>()->SetTrigger(true);
        return o;
    }
    // A dynamic ball of radius `r` (the game's ball is 0.5).
    GameObject* Ball(const std::string& name, Vector3 position, float r = 0.5f,
                     GameObject* parent = nullptr) {
        GameObject* o = Object(name, position, parent);
        o->AddComponent<SphereCollider>()->SetRadius(r);
        o->AddComponent<RigidBody>();
        return o;
    }
    TriggerRecorder* Recorder(GameObject* o, const std::string& tag) {
        auto* r = o->AddComponent<TriggerRecorder>();
        r->log = &log_;
        r->tag = tag;
        return r;
    }

    // Makes the scene live: everything shown joins the physics world.
    void Start() { engine_.SetScene(std::move(building_)); }
    // Begins another scene; Start() then replaces the live one with it.
    void NewScene() {
        building_ = std::make_unique<Scene>("physics");
        scene_ = building_.get();
    }
    // Fixed step in seconds (the engine's default is 0.02).
    void SetStep(float dt) { engine_.clock().SetFixedDeltaTime(dt); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_.Frame();
    }
    // Frames of 1/60 s, the engine's fixed clock.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    Engine engine_;
    PhysicsSystem* physics_ = nullptr;
    std::unique_ptr<Scene> building_;
    Scene* scene_ = nullptr;
    TriggerLog log_;
};

class PhysicsTest : public testing::Test, public Playground {};

}  // namespace physics_test
