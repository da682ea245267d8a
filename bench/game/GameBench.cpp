// SPDX-License-Identifier: MIT
// What a frame of the game costs without drawing: the menu backdrop (camera sway, title, widget
// layout and events, in portrait and landscape) and play with the ball rolling (the in-game step, physics, triggers); the
// controller's own per-frame logic alone; and a thousand random shots on the real course, each
// of which must end by itself.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/GameRig.h"

namespace {

// In a portrait and a landscape window (the latter with every widget in its landscape placement).
void BM_MenuFrame(benchmark::State& state) {
    GameRig::Options o;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    GameRig rig(o);
    rig.Frames(120);
    for (auto _ : state) rig.Frames(1);
}
BENCHMARK(BM_MenuFrame)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

void BM_PlayFrameBallRolling(benchmark::State& state) {
    GameRig rig;
    rig.game().tutorialActive = false;
    rig.StartGame(GAME_MODES::TEN_SHOTS, 2);
    for (auto _ : state) {
        if (rig.game().readyToShoot) {
            state.PauseTiming();
            if (rig.game().TS_shotsLeft <= 0) rig.StartGame(GAME_MODES::TEN_SHOTS, 2);
            rig.Tap(270, 400);
            state.ResumeTiming();
        }
        rig.Frames(1);
    }
}
BENCHMARK(BM_PlayFrameBallRolling)->Unit(benchmark::kMicrosecond);

// MainScript's own per-frame step in play, without the engine around it.
void BM_ControllerUpdateInPlay(benchmark::State& state) {
    GameRig::Options o;
    o.widgets = false;
    GameRig rig(o);
    rig.game().tutorialActive = false;
    rig.StartGame(GAME_MODES::THREE_LIVES, 2);
    rig.Tap(270, 400);
    for (auto _ : state) {
        rig.game().Update();
        rig.game().FixedUpdate();
    }
}
BENCHMARK(BM_ControllerUpdateInPlay)->Unit(benchmark::kMicrosecond);

void BM_ThousandRandomShots(benchmark::State& state) {
    for (auto _ : state) {
        GameRig::Options o;
        o.widgets = false;
        o.seed = 11;
        GameRig rig(o);
        MainScript& g = rig.game();
        g.tutorialActive = false;
        int fired = 0, ended = 0, holed = 0;
        float longest = 0;
        engine::RandomStream random(11);
        rig.StartGame(GAME_MODES::TEN_SHOTS, 1);
        for (int i = 0; i < 1000; ++i) {
            int level = i % 2 + 1;
            if (g.bGameComplete || g.TS_shotsLeft <= 0 || g.selectedLevel != level)
                rig.StartGame(GAME_MODES::TEN_SHOTS, level);
            rig.SetTilt(random.Range(-4.f, 4.f));
            g.mushroomPosX = random.Range(-2.f, 15.f);
            rig.Frames(random.Range(0, 240));
            int putts = g.totalPutts + g.totalReturningPutts;
            if (!rig.ShootAt(random.Range(-35.f, 35.f))) continue;
            ++fired;
            int frames = 0;
            while (!g.readyToShoot && frames < 60 * 30) {
                rig.Frames(1);
                ++frames;
            }
            ended += g.readyToShoot;
            holed += g.totalPutts + g.totalReturningPutts > putts;
            longest = std::max(longest, frames / 60.f);
        }
        state.counters["fired"] = fired;
        state.counters["ended"] = ended;
        state.counters["holed"] = holed;
        state.counters["longest_s"] = longest;
        if (ended != fired || fired != 1000) {
            std::fprintf(stderr, "fired %d, ended %d, holed %d, longest %.1f s\n", fired, ended,
                         holed, longest);
            state.SkipWithError("a shot did not end within 30 s");
        }
    }
}
BENCHMARK(BM_ThousandRandomShots)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
