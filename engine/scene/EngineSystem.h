// SPDX-License-Identifier: MIT
// The interface of the engine's systems (drawing, physics, audio, widgets): each is owned by the
// Engine and called at its fixed point of the frame (see engine/app/Engine.h). The interface sits
// beside the scene, below every system, so that the systems need not link the main loop. Systems
// are per engine: a component finds the systems of the engine running its scene through
// Component::System<T>(), so two engines in one process keep theirs apart.
#pragma once

namespace engine {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // The live scene changed (nullptr: none). References into the old scene must go.
    virtual void SceneChanged(Scene* /*scene*/) {}
    // While a loaded scene waits for its activation (not live, nothing awake): one small, fixed
    // slice of what its activation would otherwise do at once, made into this system's caches
    // (textures, sound files), so the hand-over frame finds them ready. True once nothing is
    // left. The slice is a count of items, never a time, so runs on the fixed clock repeat.
    virtual bool PrepareScene(Scene& /*pending*/) { return true; }
    // One physics step of `dt` seconds (usually 0.02), after the components' FixedUpdate calls.
    virtual void PhysicsStep(Scene& /*scene*/, float /*dt*/) {}
    // Routes this frame's pointer and keys to the widgets (clicks, value changes).
    virtual void WidgetEvents(Scene& /*scene*/) {}
    // After the per-frame calls, delayed calls and routines: animation that follows objects
    // (trails, particles), sound bookkeeping.
    virtual void LateUpdate(Scene& /*scene*/) {}
    // Draws into the window's framebuffer of `width` x `height` pixels; systems draw in the order
    // they were added (3D first, widgets on top).
    virtual void Render(Scene& /*scene*/, int /*width*/, int /*height*/) {}
    // In place of Render on a frame whose pixels nobody reads: whatever Render advances besides
    // the pixels (the widgets' layout) advances here, so the run goes on exactly as if drawn.
    virtual void SkipRender(Scene& /*scene*/, int /*width*/, int /*height*/) {}
};

}  // namespace engine
