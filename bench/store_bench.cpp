// The settings store: the latency of one write (its own SQLite transaction) and of a read, as the
// frame thread sees them. Targets for a SQLite SetInt: a median of at most 50 µs, and no call over
// 1 ms at the 99.99th percentile (the WAL checkpoints run on the store's own thread). The file goes to
// $BLOCKPARK_BENCH_DIR when set (to measure a particular disk), else to the system's temporary folder.

#include "BenchDir.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using bench::BenchDir;

// Reports percentiles of single operations as counters (in µs): the benchmark's own figure is a
// mean, and the tail is where a checkpoint on the calling thread would show (one every 1000 or so
// commits). The write benchmarks run a fixed 100,000 calls so that the 99.99th percentile stands
// on ten of them.
template <class Op> void TimeEach(benchmark::State& state, Op op) {
    std::vector<double> micros;
    micros.reserve(1 << 17);
    int32_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        op(i++);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    auto at = [&](double q) {
        auto nth = micros.begin() + static_cast<std::ptrdiff_t>(q * double(micros.size() - 1));
        std::nth_element(micros.begin(), nth, micros.end());
        return *nth;
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["p9999_us"] = at(0.9999);
    state.counters["max_us"] = at(1.0);
}

void BM_SqliteSetInt(benchmark::State& state) {
    BenchDir dir;
    engine::SqliteSettingsStore store(dir.File("settings.db"));
    // A store the size of a real player's, so each write updates a b-tree of realistic depth.
    for (int k = 0; k < 64; ++k)
        store.SetInt("key" + std::to_string(k), k);
    TimeEach(state, [&](int32_t i) { store.SetInt("LevelNum", i); });
}
BENCHMARK(BM_SqliteSetInt)->Iterations(100000)->Repetitions(5)->ReportAggregatesOnly(true);

// A write and the wait until it is in the file: how soon a change survives a kill of the process.
void BM_SqliteSetIntFlushed(benchmark::State& state) {
    BenchDir dir;
    engine::SqliteSettingsStore store(dir.File("settings.db"));
    for (int k = 0; k < 64; ++k)
        store.SetInt("key" + std::to_string(k), k);
    TimeEach(state, [&](int32_t i) {
        store.SetInt("LevelNum", i);
        store.Flush();
    });
}
BENCHMARK(BM_SqliteSetIntFlushed)->Iterations(20000)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SqliteSetString(benchmark::State& state) {
    BenchDir dir;
    engine::SqliteSettingsStore store(dir.File("settings.db"));
    const std::string value(32, 's');
    TimeEach(state, [&](int32_t) { store.SetString("UserName", value); });
}
BENCHMARK(BM_SqliteSetString)->Iterations(100000)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchDir dir;
    engine::SqliteSettingsStore store(dir.File("settings.db"));
    for (int k = 0; k < 64; ++k)
        store.SetInt("key" + std::to_string(k), k);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("key42"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteOpen(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.File("settings.db");
    {
        engine::SqliteSettingsStore store(path);
        for (int k = 0; k < 64; ++k)
            store.SetInt("key" + std::to_string(k), k);
    }
    for ([[maybe_unused]] auto _ : state) {
        engine::SqliteSettingsStore store(path);
        benchmark::DoNotOptimize(store.GetInt("key1"));
    }
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_MemorySetInt(benchmark::State& state) {
    engine::MemorySettingsStore store;
    int32_t i = 0;
    for ([[maybe_unused]] auto _ : state)
        store.SetInt("LevelNum", i++);
}
BENCHMARK(BM_MemorySetInt);

} // namespace
