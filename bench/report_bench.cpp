// The level report's reading: one player's full event file (4,000 events, as many as the game
// keeps) streamed into a tally, and many players' files read side by side. Target: 10,000 such
// players within seconds, in memory that does not grow with the players or their events.

#include "BenchDir.h"
#include "app/report/PlayerFiles.h"
#include "sdk/analytics/EventFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sdk::AnalyticsEvent;

constexpr int kEvents = sdk::EventFile::kKeepRows;

// A player's file as a long-time player leaves it: level after level of starts, losses, resets,
// hints and wins, with ads between them.
void WritePlayer(const std::string& path) {
    std::string why;
    auto file = sdk::EventFile::Open(path, why);
    if (!file) throw std::runtime_error(why);
    double t = 1.8e9;
    for (int n = 0, level = 1; n < kEvents; ++level) {
        const std::string l = std::to_string(level);
        const std::vector<AnalyticsEvent> round = {
            {t, "progression", {"start", "game", "level", l}, 0},
            {t + 20, "progression", {"fail", "game", "level", l}, 0},
            {t + 21, "design", {"ad:rewarded:admob:ReviveReward:watched"}, 0},
            {t + 27, "progression", {"fail", "ContinueGet_page", "life_video", l}, 0},
            {t + 30, "progression", {"complete", "continuePage", "replay", l}, 0},
            {t + 31, "design", {"hint:" + l}, 0},
            {t + 60, "progression", {"complete", "game", "level", l}, 0},
            {t + 60, "progression", {"complete", "continuePage2", "1", l}, 0},
            {t + 64, "design", {"ad:interstitial:uad"}, 0},
            {t + 65, "design", {"ad:banner:admob"}, 0},
        };
        for (const AnalyticsEvent& e : round)
            if (n++ < kEvents) file->Write(e);
        t += 70;
    }
}

// `players` directories, each holding the same full event file (hard links: one file's writes).
class Players {
public:
    explicit Players(int players) {
        const fs::path first = m_dir.Path() / "p0";
        fs::create_directories(first);
        WritePlayer((first / "events.db").string());
        m_players.push_back(first);
        for (int i = 1; i < players; ++i) {
            const fs::path p = m_dir.Path() / ("p" + std::to_string(i));
            fs::create_directories(p);
            fs::create_hard_link(first / "events.db", p / "events.db");
            m_players.push_back(p);
        }
    }
    const std::vector<fs::path>& Dirs() const { return m_players; }

private:
    bench::BenchDir m_dir;
    std::vector<fs::path> m_players;
};

void BM_ReportReadsPlayers(benchmark::State& state) {
    static const Players players(200);
    const int threads = static_cast<int>(state.range(0));
    for ([[maybe_unused]] auto _ : state) {
        bp::app::report::PlayersRead read = bp::app::report::ReadPlayers(players.Dirs(), threads);
        benchmark::DoNotOptimize(read.Totals.Players());
        if (read.Events != int64_t(kEvents) * 200) state.SkipWithError("not every event was read");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kEvents) * 200);
    // 10,000 players take 10,000 / players_per_second seconds.
    state.counters["players_per_second"] =
        benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReportReadsPlayers)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
