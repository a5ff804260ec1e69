// The game's start as a fresh process has it, headless: no sound made and no asset loaded yet,
// the game built on the first scene and its first frame played, with the work the first frame
// does not need done before it (argument 0) or left for after it (1), as the browser does.
// Pictures the game draws once per process stay drawn from one iteration to the next: first_ms is
// the first iteration alone, a fresh process's start when the benchmark runs by itself
// (--benchmark_filter='StartToFirstFrame/1$').
#include "ThreadCpu.h"
#include "app/GameApp.h"
#include "app/audio/GameSounds.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace bp;

// Forgets every clip and asset, as a process that has just started.
void Forget() {
    app::UseGameSounds({});
    engine::Resources::Clear();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    static double first = -1; // over every run of the benchmark in this process
    for (auto _ : state) {    // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        state.PauseTiming();
        Forget();
        const double start = ThreadCpuSeconds();
        state.ResumeTiming();
        app::GameOptions options;
        options.DeferStartWork = state.range(0) != 0;
        auto game = std::make_unique<app::GameApp>(std::move(options));
        game->Frame();
        state.PauseTiming();
        if (first < 0) first = ThreadCpuSeconds() - start;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first * 1e3;
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every clip of the game synthesised, as a frontend without a thread to spare makes them.
void BM_SynthesizeEverySound(benchmark::State& state) {
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        benchmark::DoNotOptimize(app::SynthesizeGameSounds());
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

} // namespace
