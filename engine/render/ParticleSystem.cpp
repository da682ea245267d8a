// SPDX-License-Identifier: MIT
// Particles draw their randomness from their own generator, not the engine's seeded one, so a
// burst never shifts the game's sequence of random draws (a run with or without drawing plays
// the same game).
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps a pool of world-space particles and turns it into instances for drawing. Awake repairs the
// described fields and reserves the pool, so it has to run before the first burst. Play appends to
// particles_, Simulate ages, moves and removes them, and AppendInstances reads them without
// changing anything. Enabling registers the component with the Renderer, and registered_ records
// this so that it is removed only if it was added.
void ParticleSystem::Describe(ComponentType<ParticleSystem>& t) {
    t.Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("additive", &ParticleSystem::additive)
        .Field("shape", &ParticleSystem::shape)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("texture", &ParticleSystem::texture);
}

// Covers destruction while still registered. OnDisable clears the flag, so a normal shutdown does
// not remove twice, and a clone starts with it false.
ParticleSystem::~ParticleSystem() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
}

void ParticleSystem::Awake() {
    const std::string where = "ParticleSystem on " + gameObject().Path() + ": ";
    if (shape != "sphere" && shape != "hemisphere" && shape != "cone") {
        Log::Error(where + "shape \"" + shape +
                   "\" is not sphere, hemisphere or cone; using sphere");
        shape = "sphere";
    }
    if (maxParticles < 0 || maxParticles > 10000) {
        Log::Error(where + "maxParticles " + std::to_string(maxParticles) +
                   " is out of range 0..10000; using 64");
        maxParticles = 64;
    }
    // Written as a negation so that NaN is rejected too.
    if (!(lifetime > 0.f)) {
        Log::Error(where + "lifetime must be positive; using 1");
        lifetime = 1.f;
    }
    lifetimeRandom = Mathf::Clamp01(lifetimeRandom);
    if (startSpeedMax < startSpeedMin) std::swap(startSpeedMin, startSpeedMax);
    // All the room the system will ever need, taken now so playing allocates nothing.
    particles_.reserve(static_cast<size_t>(maxParticles));
}

void ParticleSystem::OnEnable() {
    if (Renderer* r = System<Renderer>()) {
        r->Add(this);
        registered_.value = true;
    }
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (registered_.value)
        if (Renderer* r = System<Renderer>()) r->Remove(this);
    registered_.value = false;
    Stop(true);
}

// The state must never be zero, as the shifts and xors would then return zero forever; from a
// nonzero seed they never reach it.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return (rng_ >> 8) / 16777216.f;
}

Vector3 ParticleSystem::EmitDirection() {
    if (shape == "cone") {
        float cosMax = std::cos(Mathf::Clamp(coneAngle, 0.f, 180.f) * Mathf::Deg2Rad);
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap: a
        // coneAngle of 60 gives c between 0.5 and 1.
        float c = 1.f - Random01() * (1.f - cosMax);
        // Rounding can take c * c just past 1, and the root would then be NaN.
        float s = std::sqrt(std::max(0.f, 1.f - c * c));
        float phi = Random01() * 2.f * Mathf::PI;
        return transform().rotation() * Vector3{s * std::cos(phi), c, s * std::sin(phi)};
    }
    float y = Random01() * 2.f - 1.f;
    if (shape == "hemisphere") y = std::fabs(y);
    float s = std::sqrt(std::max(0.f, 1.f - y * y));
    float phi = Random01() * 2.f * Mathf::PI;
    Vector3 d{s * std::cos(phi), y, s * std::sin(phi)};
    return shape == "hemisphere" ? transform().rotation() * d : d;
}

void ParticleSystem::Play() {
    const Vector3 origin = transform().position();
    // A negative maxParticles set after Awake would otherwise become a huge size_t.
    const size_t room = static_cast<size_t>(std::max(maxParticles, 0));
    // With 50 alive, room for 64 and a burstCount of 24, only 14 are added.
    for (int i = 0; i < burstCount && particles_.size() < room; ++i) {
        Vector3 dir = EmitDirection();
        float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Random01();
        // Stays above zero even when lifetimeRandom is 1, because Random01 stays below 1;
        // AppendInstances divides by it.
        float life = lifetime * (1.f - lifetimeRandom * Random01());
        particles_.push_back({origin + dir * (shapeRadius * Random01()), dir * speed, 0.f, life});
    }
    playing_ = !particles_.empty();
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f || particles_.empty()) return;
    // Without the floor, a long step with drag * dt above 1 would reverse the velocity.
    const float damp = std::max(0.f, 1.f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so the moved one is still advanced
            // in this step. Order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.velocity *= damp;
        p.position += p.velocity * dt;
        ++i;
    }
    if (particles_.empty()) playing_ = false;
}

// Adds to whatever out already holds. Halfway through life, the default sizes 0.35 and 0.05 give
// 0.2.
void ParticleSystem::AppendInstances(std::vector<ParticleInstance>& out) const {
    for (const Particle& p : particles_) {
        float t = Mathf::Clamp01(p.age / p.life);
        out.push_back({p.position, startSize + (endSize - startSize) * t,
                       Color::Lerp(startColor, endColor, t)});
    }
}

}  // namespace engine
