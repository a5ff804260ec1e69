// Tweens: one tween step over 1,000 running LocalMove tweens (each on its own transform), and a
// whole headless frame around it. The target for the step is at most 50 µs.

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kTweens = 1000;

// Moves far longer than the run, so every step writes a fresh value and nothing ends.
std::vector<TweenPtr> StartMoves(Scene& scene) {
    std::vector<TweenPtr> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = scene.CreateObject("block" + std::to_string(i))->GetTransform();
        tweens.push_back(Tweens::LocalMove(t, {float(i % 7), 0, float(i % 11)}, 1e6f));
    }
    return tweens;
}

void BM_TweenStep1000LocalMoves(benchmark::State& state) {
    World world;
    Scene& scene = world.GetScene();
    std::vector<TweenPtr> tweens = StartMoves(scene);
    world.Frame(); // every tween has read its start value
    auto* system = world.GetSystem<TweenSystem>();
    for (auto _ : state) {
        system->BeginFrame(scene);
        system->AfterRoutines(scene);
    }
    if (system->PlayingCount() != kTweens) state.SkipWithError("tweens ended during the run");
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep1000LocalMoves)->Unit(benchmark::kMicrosecond);

void BM_Frame1000LocalMoves(benchmark::State& state) {
    World world;
    std::vector<TweenPtr> tweens = StartMoves(world.GetScene());
    world.Frame();
    for (auto _ : state)
        world.Frame();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame1000LocalMoves)->Unit(benchmark::kMicrosecond);

// Making and starting 1,000 tweens in one frame (a level's worth of blocks moving at once).
void BM_Start1000LocalMoves(benchmark::State& state) {
    World world;
    Scene& scene = world.GetScene();
    std::vector<Transform*> targets;
    targets.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        targets.push_back(scene.CreateObject("block")->GetTransform());
    world.Frame();
    for (auto _ : state) {
        for (Transform* t : targets)
            Tweens::LocalMove(t, {1, 0, 1}, 0.25f);
        state.PauseTiming();
        Tweens::KillEverything();
        world.Frame(); // drops the killed tweens
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Start1000LocalMoves)->Unit(benchmark::kMicrosecond);

} // namespace
