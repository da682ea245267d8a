// SPDX-License-Identifier: MIT
// ParticleSystem: bursts of soft camera-facing particles (the celebration at the hole). Play()
// emits at the object's current place; the particles then live in world space. Simulated by the
// Renderer after the frame's per-frame calls, on game time, so they stand still while paused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/NotCopied.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct ParticleInstance;
class Texture;

class ParticleSystem : public ComponentBase<ParticleSystem> {
public:
    static void Describe(ComponentType<ParticleSystem>& t);

    int maxParticles = 64;        // room taken at wake-up (0..10000)
    int burstCount = 24;          // particles per Play
    float lifetime = 1.f;         // seconds
    float lifetimeRandom = 0.3f;  // 0..1: up to this share of the lifetime is taken off at random
    float startSpeedMin = 2.f;    // units/s
    float startSpeedMax = 5.f;    // units/s
    float gravity = 6.f;          // units/s^2 downwards; 0 for none
    float drag = 0.5f;            // 1/s: speed lost per second, as a share
    float startSize = 0.35f;      // units (the object's scale does not apply)
    float endSize = 0.05f;        // units, at the end of life
    Color startColor{1, 0.92f, 0.45f, 1};
    Color endColor{1, 0.55f, 0.25f, 0};  // alpha 0 fades out
    bool additive = true;                // glowing; false for alpha blending
    // "sphere" (all ways), "hemisphere" or "cone" (both opening along the object's up, +Y).
    std::string shape = "hemisphere";
    float coneAngle = 30.f;    // degrees from the object's up
    float shapeRadius = 0.1f;  // units: particles start up to this far from the centre
    bool playOnAwake = false;  // Play each time the component is enabled
    std::string texture;       // procedural texture name; "" for the soft blob

    ~ParticleSystem() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Emits a burst of burstCount particles at the object's current position (adding to any
    // still alive, up to maxParticles).
    void Play();
    // Stops playing; with clear the particles vanish at once, without they live out their life.
    void Stop(bool clear = true);
    // True from Play until the burst has died out or Stop.
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    // Advances the particles by dt seconds of game time.
    void Simulate(float dt);
    void AppendInstances(std::vector<ParticleInstance>& out) const;

    const Texture* resolvedTexture = nullptr;  // set by the Renderer

private:
    struct Particle {
        Vector3 position, velocity;
        float age, life;
    };
    float Random01();
    Vector3 EmitDirection();

    std::vector<Particle> particles_;
    bool playing_ = false;
    uint32_t rng_ = 0x2545f491u;
    NotCopied<bool> registered_;
};

}  // namespace engine
