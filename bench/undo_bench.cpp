// The undo's costs: working a position out again from its presses (done at every rest, to check
// the board against the model, and for every undo) as the history grows, and the frame of an
// undo on the largest shipped level (the board built afresh and set to the position).
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "game/board/BoardReplay.h"
#include "game/board/LevelManager.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "tools/solver/Solver.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

using namespace bp;

constexpr int kLevel = 91; // the largest board

// The presses of a win of the level, repeated up to `count` (a press that changes nothing costs
// the model one look).
std::vector<int> Presses(const LevelData& level, size_t count) {
    rules::Board board(level);
    std::vector<int> win = tools::Solve(board).Solution;
    std::vector<int> out;
    while (!win.empty() && out.size() < count)
        for (int b : win)
            if (out.size() < count) out.push_back(b);
    return out;
}

void BM_PlayPresses(benchmark::State& state) {
    engine::Log::SetEcho(false);
    app::ScenarioRunner runner; // for the level table
    const auto level = Game::LevelManager().GetLevelData(kLevel);
    const std::vector<int> presses = Presses(*level, static_cast<size_t>(state.range(0)));
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        benchmark::DoNotOptimize(PlayPresses(*level, nullptr, presses));
    state.counters["presses"] = static_cast<double>(presses.size());
}
BENCHMARK(BM_PlayPresses)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_UndoOnTheLargestLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    app::ScenarioRunner runner;
    std::ostringstream out;
    std::string error;
    runner.RunLine("level " + std::to_string(kLevel), 1, out, error);
    runner.RunLine("idle", 2, out, error);
    GamePlay* game = GamePlay::Instance();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
        state.PauseTiming();
        runner.RunLine("tap 4 2", 3, out, error); // a dispense
        runner.RunLine("idle", 4, out, error);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game->Undo());
        state.PauseTiming();
        runner.RunLine("idle", 5, out, error);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOnTheLargestLevel)->Unit(benchmark::kMicrosecond);

} // namespace
