// The solver on the shipped levels: all 115 solved (on one and on two threads), the time per level,
// and raw search speed in rest states per second on one core.

#include "tools/generator/Generator.h"
#include "tools/levels/LevelSet.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace bp::tools {
namespace {

// Built on the first call and kept for the rest of the process. Initialisation of a function-local
// static is thread-safe, so when two benchmark threads arrive together, one loads the boards and
// the other waits.
const std::vector<std::unique_ptr<Board>>& ShippedBoards() {
    static const std::vector<std::unique_ptr<Board>> boards = [] {
        std::vector<std::unique_ptr<Board>> out;
        for (int i = 0; i < kShippedLayouts; ++i)
            out.push_back(std::make_unique<Board>(LoadLayout(LayoutPath(DefaultAssetDir(), i))));
        return out;
    }();
    return boards;
}

// A board with a large state space, for search speed rather than level size: the generator's
// master-band candidate with the most rest states among the first seeds.
const Board& LargeBoard() {
    static const Board board = [] {
        Layout best;
        size_t most = 0;
        for (uint64_t seed = 0; seed < 300; ++seed) {
            Layout l = MakeCandidate(seed, 8);
            Board b(l);
            size_t states = Explore(b, {}, 200'000).NumStates;
            // The strict comparison keeps the earliest seed on a tie, which makes the choice of
            // board repeatable.
            if (states > most) {
                most = states;
                best = l;
            }
        }
        // Only the leader's layout was kept, so its board is built once more here.
        return Board(best);
    }();
    return board;
}

void BM_SolveShippedLevels(benchmark::State& state) {
    // Fetched ahead of the timed loop, so reading the level files does not count as solving time.
    const auto& boards = ShippedBoards();
    // Thread t of n takes every n-th level.
    const size_t threads = static_cast<size_t>(state.threads()),
                 me = static_cast<size_t>(state.thread_index());
    // Totals of this thread over all its passes. With two threads, thread 0 solves levels 0, 2, 4
    // and so on and thread 1 solves 1, 3, 5, so no level is solved twice in a pass.
    size_t solved = 0, states = 0;
    for (auto _ : state)
        for (size_t i = me; i < boards.size(); i += threads) {
            SolveResult r = Solve(*boards[i]);
            // Keeps the compiler from dropping a solve whose result is otherwise barely used.
            benchmark::DoNotOptimize(r.Solution.data());
            solved += r.Solvable;
            states += r.States;
        }
    state.counters["levels"] =
        benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kAvgIterations);
    state.counters["states"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kAvgIterations);
}
// Wall-clock time is the measure here because it is what sharing the levels between two threads
// shortens.
BENCHMARK(BM_SolveShippedLevels)->Threads(1)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SolveTimePerLevel(benchmark::State& state) {
    const auto& boards = ShippedBoards();
    std::vector<double> ms(boards.size(), 0.0);
    for (auto _ : state)
        for (size_t i = 0; i < boards.size(); ++i) {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Solve(*boards[i]).Solvable);
            ms[i] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    // From a sum over all passes to a mean per level. The maximum below is therefore the slowest
    // level's mean, not the slowest single solve.
    for (double& v : ms)
        v /= static_cast<double>(state.iterations());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // With 115 levels this is index 57, which has 57 levels on either side.
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["max_ms"] = sorted.back();
}
BENCHMARK(BM_SolveTimePerLevel)->Unit(benchmark::kMillisecond);

void BM_StatesPerSecond(benchmark::State& state) {
    // The search through 300 seeds happens here, outside the timed loop.
    const Board& board = LargeBoard();
    size_t states = 0;
    for (auto _ : state) {
        // The graph dies at the end of each pass, so freeing it is part of the measured time.
        StateGraph graph = Explore(board, {}, 2'000'000);
        states += graph.NumStates;
    }
    state.counters["states_per_second"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    // Counts one tap per button in each state: 1,000 states on a board with 6 buttons make 6,000
    // taps.
    state.counters["taps_per_second"] =
        benchmark::Counter(static_cast<double>(states) * board.NumButtons(), benchmark::Counter::kIsRate);
    state.counters["states"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatesPerSecond)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bp::tools
