// ParticleSystem: bursts of soft camera-facing particles (the celebration at the hole). Play()
// emits a burst at the object's current place; the particles then live in the world, falling
// with gravity and slowing with drag, growing or shrinking and changing colour over their life.
// Simulated by the Renderer after the frame's per-frame calls, on game time (still while paused).
//
// Scene fields (units): maxParticles, burstCount, lifetime (s), lifetimeRandom (0..1, share of
// the lifetime taken off at random), startSpeedMin / startSpeedMax (units/s), gravity
// (units/s^2 downwards, 0 for none), drag (1/s), startSize / endSize (units), startColor /
// endColor, additive (glowing) or alpha blending, shape ("sphere", "hemisphere" opening along the
// object's up, "cone" around the object's up), coneAngle (degrees), shapeRadius (units),
// playOnAwake, texture ("" for the soft blob). The object's scale does not change particle size.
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

    int maxParticles = 64;
    int burstCount = 24;
    float lifetime = 1.f;
    float lifetimeRandom = 0.3f;
    float startSpeedMin = 2.f;
    float startSpeedMax = 5.f;
    float gravity = 6.f;
    float drag = 0.5f;
    float startSize = 0.35f;
    float endSize = 0.05f;
    Color startColor{1, 0.92f, 0.45f, 1};
    Color endColor{1, 0.55f, 0.25f, 0};
    bool additive = true;
    std::string shape = "hemisphere";
    float coneAngle = 30.f;
    float shapeRadius = 0.1f;
    bool playOnAwake = false;
    std::string texture;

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
