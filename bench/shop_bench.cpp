// The shop's costs in CPU time of the game's thread: opening it (the first frames of the panel:
// its pages, its cells' icons and the first drawing of the car), and a frame with the shop open,
// the car turning in its view.
#include "ThreadCpu.h"
#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ui/ShopScreen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bp;

engine::GameObject* ShopPanel(app::GameApp& app) {
    for (engine::GameObject* root : app.World().GetScene().RootObjects())
        if (engine::Transform* shop = root->GetTransform()->Find("ShopScreen")) return shop->GetGameObject();
    return nullptr;
}

// Each run opens the shop of a fresh game (its first opening sets it up), and plays two frames.
void BM_OpenShop(benchmark::State& state) {
    engine::Log::SetEcho(false);
    CpuSpans runs;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        state.PauseTiming();
        app::GameApp app;
        app.Frame();
        engine::GameObject* panel = ShopPanel(app);
        state.ResumeTiming();
        double start = ThreadCpuSeconds();
        panel->SetActive(true);
        app.Frame();
        app.Frame();
        runs.Add(ThreadCpuSeconds() - start);
    }
    state.counters["worst_ms"] = runs.WorstMs();
    state.counters["mean_ms"] = runs.MeanMs();
}
BENCHMARK(BM_OpenShop)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_FrameWithShopOpen(benchmark::State& state) {
    engine::Log::SetEcho(false);
    app::GameApp app;
    app.Frame();
    ShopPanel(app)->SetActive(true);
    app.Frame();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        app.Frame();
}
BENCHMARK(BM_FrameWithShopOpen)->Unit(benchmark::kMillisecond);

} // namespace
