#include "tools/levels/LevelSet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bp::tools {

namespace {

// Layouts per band after the three teaching levels; 112 in all.
constexpr int kBandCounts[] = {7, 10, 12, 12, 12, 14, 14, 16, 15};
constexpr int kParkingLevels[] = {12, 28, 43, 58, 73, 88, 103};

GameReplayHook& ReplayHook() {
    static GameReplayHook hook;
    return hook;
}

std::string Format(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

ButtonRecord Pusher(int x, int z, int dir) {
    ButtonRecord b;
    b.Position = {x, 1, z};
    b.Pushers.push_back({1, 1, DirectionVector(dir), {x, 1, z}});
    return b;
}

std::vector<GridPos> TapCells(const Board& board, const std::vector<int>& taps) {
    std::vector<GridPos> cells;
    for (int t : taps)
        cells.push_back(board.ButtonPos(t));
    return cells;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string DefaultAssetDir() {
#ifdef BLOCKPARK_ASSET_DIR
    return BLOCKPARK_ASSET_DIR;
#else
    return "assets";
#endif
}

std::string LayoutPath(const std::string& assetDir, int layout) {
    return assetDir + "/StageData2/Standard_" + std::to_string(layout) + ".json";
}

std::string LevelTablePath(const std::string& assetDir) {
    return assetDir + "/Table/level.0.json";
}

std::vector<Layout> TutorialLayouts() {
    std::vector<Layout> levels(3);
    // Level 1: a tap pushes the block in front of the button into the hole.
    levels[0].Buttons = {Pusher(3, 1, 0)};
    levels[0].Blocks = {{3, 1, 2}};
    levels[0].Holes = {{1, {3, 0, 3}}};
    // Level 2: one button sets the block in front of the next; the order matters.
    levels[1].Buttons = {Pusher(1, 3, 1), Pusher(3, 2, 0)};
    levels[1].Blocks = {{2, 1, 3}};
    levels[1].Holes = {{1, {3, 0, 4}}};
    // Level 3: a push moves the whole row; the other button first would waste the front block.
    levels[2].Buttons = {Pusher(1, 3, 1), Pusher(3, 2, 0)};
    levels[2].Blocks = {{2, 1, 3}, {3, 1, 3}};
    levels[2].Holes = {{1, {4, 0, 3}}, {1, {3, 0, 4}}};
    return levels;
}

std::vector<LevelRow> MakeLevelTable(const std::vector<double>& difficulties) {
    std::vector<LevelRow> rows;
    int parkingIndex = 0;
    for (size_t i = 0; i < difficulties.size(); ++i) {
        int level = static_cast<int>(i) + 1;
        LevelRow row;
        row.StageId = level;
        row.Point = 10 + 2 * static_cast<int>(std::lround(difficulties[i]));
        bool parking = std::find(std::begin(kParkingLevels), std::end(kParkingLevels), level) !=
                       std::end(kParkingLevels);
        if (parking) row.Parking = ++parkingIndex;
        // Every fourth level, but not where a skin reward (every fifth) or a parking picture takes the slot.
        row.DoubleReward = level % 4 == 3 && level % 5 != 0 && !parking;
        rows.push_back(row);
    }
    for (size_t i = 1; i < rows.size(); ++i)
        rows[i].Point = std::max(rows[i].Point, rows[i - 1].Point);
    return rows;
}

std::string LevelTableToJson(const std::vector<LevelRow>& rows) {
    std::string out = "[\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        out +=
            Format("  {\"StageId\": %d, \"Point\": %d, \"Parking\": %d, \"DoubleReward\": %s}%s\n", r.StageId,
                   r.Point, r.Parking, r.DoubleReward ? "true" : "false", i + 1 < rows.size() ? "," : "");
    }
    return out + "]\n";
}

bool BuildLevelSet(const BuildOptions& options, std::string& log) {
    std::vector<Layout> layouts;
    std::vector<double> difficulty;
    std::vector<LevelReport> reports;
    for (Layout level : TutorialLayouts()) {
        Board board(level);
        SolveResult r = Solve(board);
        if (!r.Solvable || r.Solution.size() > 3) {
            log += "a teaching layout has no solution of at most three taps\n";
            return false;
        }
        for (GridPos p : TapCells(board, r.Solution))
            level.Hints.push_back({p.X, 1, p.Z});
        LevelMetrics m = Measure(level, r.Solution);
        layouts.push_back(level);
        difficulty.push_back(m.Difficulty);
    }

    const int bands = static_cast<int>(std::size(kBandCounts));
    std::vector<std::future<std::pair<std::vector<Candidate>, GenerateStats>>> jobs;
    for (int b = 0; b < bands; ++b)
        jobs.push_back(std::async(std::launch::async, [&options, b] {
            GenerateStats stats;
            auto pool = Generate(options.Seed, b, kBandCounts[b] * 5, options.AttemptsPerBand, &stats);
            return std::make_pair(std::move(pool), stats);
        }));
    std::vector<std::vector<Candidate>> pools;
    std::string notes =
        "| band | mechanic | candidates | solvable | kept | kept per thousand |\n|---|---|---|---|---|---|\n";
    int attempts = 0, kept = 0;
    for (int b = 0; b < bands; ++b) {
        auto [pool, stats] = jobs[b].get();
        log += Format("band %d (%s): %d candidates, %d solvable, %d kept\n", b, Bands()[b].Name,
                      stats.Attempts, stats.Solvable, stats.Kept);
        notes += Format("| %d | %s | %d | %d | %d | %.1f |\n", b, Bands()[b].Name, stats.Attempts,
                        stats.Solvable, stats.Kept, 1000.0 * stats.Kept / std::max(1, stats.Attempts));
        attempts += stats.Attempts;
        kept += stats.Kept;
        std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& c) {
            return a.Metrics.Difficulty < c.Metrics.Difficulty;
        });
        if (!pool.empty())
            log += Format("  difficulty from %.1f (median %.1f, 80th percentile %.1f) to %.1f\n",
                          pool.front().Metrics.Difficulty, pool[pool.size() / 2].Metrics.Difficulty,
                          pool[pool.size() * 4 / 5].Metrics.Difficulty, pool.back().Metrics.Difficulty);
        pools.push_back(std::move(pool));
    }
    notes += Format("| all | | %d | | %d | %.1f |\n", attempts, kept, 1000.0 * kept / std::max(1, attempts));

    // Difficulty never falls. Each band spreads its levels over a window of its own candidates: from
    // where the band before ended up to its 80th percentile, but no higher than the median of any
    // later band, so that those still find enough harder candidates of their own.
    auto quantile = [&pools](int band, double q) {
        const std::vector<Candidate>& pool = pools[band];
        return pool.empty()
                   ? 0.0
                   : pool[static_cast<size_t>(q * static_cast<double>(pool.size() - 1))].Metrics.Difficulty;
    };
    double previous = difficulty.back();
    for (int b = 0; b < bands; ++b) {
        double end = quantile(b, b + 1 == bands ? 0.9 : 0.8);
        for (int c = b + 1; c < bands; ++c)
            end = std::min(end, quantile(c, 0.5));
        double start = std::max(previous, quantile(b, 0.1));
        end = std::max(end, start);
        std::vector<bool> used(pools[b].size(), false);
        // Levels alike in every measured way play alike: each one already taken costs a candidate
        // a point, so the band shows different shapes of puzzle.
        auto signature = [](const LevelMetrics& m) {
            return std::to_string(m.Presses) + "/" + std::to_string(m.Traps) + "/" +
                   std::to_string(m.Decoys) + "/" + std::to_string(m.Chain) + "/" + std::to_string(m.States);
        };
        std::map<std::string, int> taken;
        auto score = [&](size_t i, double target) {
            const LevelMetrics& m = pools[b][i].Metrics;
            return std::abs(m.Difficulty - target) + 0.5 * taken[signature(m)] +
                   5 * std::max(0.0, m.Difficulty - end);
        };
        for (int k = 0; k < kBandCounts[b]; ++k) {
            double target = start + (end - start) * k / std::max(1, kBandCounts[b] - 1);
            int remaining = kBandCounts[b] - k;
            int best = -1;
            for (size_t i = 0; i < pools[b].size(); ++i) {
                double d = pools[b][i].Metrics.Difficulty;
                if (used[i] || d < previous) continue;
                int harder = 0;
                for (size_t j = i; j < pools[b].size(); ++j)
                    harder += !used[j];
                if (harder < remaining) continue;
                if (best < 0 || score(i, target) < score(static_cast<size_t>(best), target))
                    best = static_cast<int>(i);
            }
            if (best < 0) {
                log += Format(
                    "band %d (%s): not enough candidates at difficulty %.1f or more; raise the attempts\n", b,
                    Bands()[b].Name, previous);
                return false;
            }
            used[best] = true;
            ++taken[signature(pools[b][best].Metrics)];
            previous = pools[b][best].Metrics.Difficulty;
            layouts.push_back(pools[b][best].Level);
            difficulty.push_back(previous);
        }
    }

    std::filesystem::create_directories(options.AssetDir + "/StageData2");
    std::filesystem::create_directories(options.AssetDir + "/Table");
    for (size_t i = 0; i < layouts.size(); ++i)
        SaveLayout(layouts[i], LayoutPath(options.AssetDir, static_cast<int>(i)));
    std::ofstream table(LevelTablePath(options.AssetDir), std::ios::trunc);
    table << LevelTableToJson(MakeLevelTable(difficulty));
    log +=
        Format("wrote %zu layouts and the level table under %s\n", layouts.size(), options.AssetDir.c_str());

    if (!options.DocPath.empty()) {
        std::string checkLog;
        std::vector<LevelReport> shipped;
        CheckLevelSet(options.AssetDir, checkLog, &shipped);
        std::filesystem::path doc(options.DocPath);
        if (doc.has_parent_path()) std::filesystem::create_directories(doc.parent_path());
        std::ofstream out(options.DocPath, std::ios::trunc);
        out << LevelsMarkdown(shipped, notes);
        log += "wrote " + options.DocPath + "\n";
    }
    return true;
}

void SetGameReplayHook(GameReplayHook hook) {
    ReplayHook() = std::move(hook);
}
const GameReplayHook& GetGameReplayHook() {
    return ReplayHook();
}

bool CheckLevelSet(const std::string& assetDir, std::string& log, std::vector<LevelReport>* reports) {
    bool ok = true;
    auto fail = [&](const std::string& line) {
        log += "FAIL " + line + "\n";
        ok = false;
    };
    std::vector<LevelReport> found;
    double previous = -1;
    for (int i = 0; i < kShippedLayouts; ++i) {
        const std::string path = LayoutPath(assetDir, i);
        const std::string name = Format("level %d (Standard_%d)", i + 1, i);
        try {
            Layout layout = LoadLayout(path);
            Board board(layout);
            SolveResult r = Solve(board);
            if (!r.Solvable) {
                fail(name + ": not solvable" + (r.Reason.empty() ? "" : " (" + r.Reason + ")"));
                continue;
            }
            LevelReport report{i, r.Solution, TapCells(board, r.Solution), Measure(layout, r.Solution)};
            std::string why;
            if (!IsTieRobust(board, r.Solution, &why))
                fail(name + ": the solution depends on event order: " + why);
            if (i < 3) {
                std::vector<GridPos> hints;
                for (GridPos p : report.Taps)
                    hints.push_back({p.X, 1, p.Z});
                if (r.Solution.size() > 3) fail(name + ": a teaching level needs more than three taps");
                if (layout.Hints != hints) fail(name + ": HintData is not the solution's buttons in order");
            }
            if (report.Metrics.Difficulty < previous)
                fail(name + Format(": difficulty %.1f is below the level before (%.1f)",
                                   report.Metrics.Difficulty, previous));
            previous = report.Metrics.Difficulty;
            log += Format("ok   %s: %zu taps, difficulty %.1f, %zu states, %.1f ms\n", name.c_str(),
                          r.Solution.size(), report.Metrics.Difficulty, r.States, r.Ms);
            found.push_back(std::move(report));
        } catch (const LayoutError& e) {
            fail(name + ": " + e.what());
        }
    }

    // The level table: one row per layout, points rising, some double rewards and parking pictures.
    try {
        std::ifstream in(LevelTablePath(assetDir));
        if (!in) throw std::runtime_error("cannot open");
        nlohmann::json rows = nlohmann::json::parse(in);
        if (!rows.is_array()) throw std::runtime_error("not an array");
        if (rows.size() != kShippedLayouts)
            fail(Format("the level table has %zu rows, not %d", rows.size(), kShippedLayouts));
        int lastPoint = 0, doubles = 0, parkings = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::map<std::string, nlohmann::json> row;
            for (auto& [key, value] : rows[i].items())
                row[Lower(key)] = value;
            int point = row.count("point") ? row["point"].get<int>() : 0;
            if (point < lastPoint || point <= 0)
                fail(Format("level table row %zu: Point %d does not rise", i + 1, point));
            lastPoint = point;
            doubles += row.count("doublereward") && row["doublereward"].get<bool>();
            parkings += row.count("parking") && row["parking"].get<int>() > 0;
        }
        if (doubles == 0) fail("the level table offers no double reward");
        if (parkings == 0) fail("the level table has no parking picture");
        log += Format("ok   level table: %zu rows, %d double rewards, %d parking pictures\n", rows.size(),
                      doubles, parkings);
    } catch (const std::exception& e) {
        fail(LevelTablePath(assetDir) + ": " + e.what());
    }

    if (const GameReplayHook& replay = GetGameReplayHook()) {
        for (const LevelReport& report : found)
            for (int fps : {30, 60, 144}) {
                std::string verdict = replay(LayoutPath(assetDir, report.Layout), report.Taps, fps);
                if (!verdict.empty())
                    fail(Format("level %d: the solution does not win in the game at %d fps: ",
                                report.Layout + 1, fps) +
                         verdict);
            }
    } else {
        log += "NOTE replay in the real game: not yet wired (it needs `blockpark sim`); the solutions were "
               "checked "
               "against the solver's own model only\n";
    }
    if (reports) *reports = std::move(found);
    return ok;
}

std::string LevelsMarkdown(const std::vector<LevelReport>& reports, const std::string& generationNotes) {
    std::string out = R"(# Levels

The 115 layouts in `assets/StageData2` come from the level generator (`blockpark levels build`),
except the three teaching levels, which are made by hand. `blockpark levels check` proves every
one solvable with the solver, checks that its solution survives other event orders (30, 60 and
144 frames per second; events of one moment in creation, reversed and shuffled order) and that the
difficulty never falls from one level to the next. This page is written by `blockpark levels build`
(the table alone by `blockpark levels report`).

## Difficulty measure

The solver explores every rest state of a level (the board after each tap, once everything has
stopped) and marks the states from which the level can still be won. The measure adds up what a
person has to see through, not only how long the answer is:

    difficulty = taps + 0.5 * traps + 0.25 * decoys + 1.5 * (chain - 1) + 0.8 * surprise + mechanics

- **taps**: length of the shortest solution.
- **traps**: along the solution, each other button whose tap would lose the level (the failure
  check fires, or no way to win is left). Each is a dead end the player must foresee.
- **decoys**: along the solution, each other button whose tap changes the board but brings the
  win no closer. They cost time and mislead, but can be undone or worked around.
- **chain**: the longest run of taps that must keep their order (tap j depends on tap i when
  playing j just before i no longer wins). Long chains need planning ahead; free orders do not.
- **surprise**: -log2 of the chance that a player tapping buttons at random wins within
  2 * taps + 2 taps (capped at 20). It measures how rare the way through is among all ways to tap.
- **mechanics**: how many kinds of piece are in play (rows, long pushers, two-block holes,
  two-pusher bodies, dispensers, belts); each is one more rule to keep in mind.

Solution length alone misses the levels whose few taps hide among many losing ones, and over-rates
long levels whose taps can be made in any order; the traps, chain and surprise terms correct both.
The weights were set so that each term moves a typical level by a few points.

## Mechanics, one at a time

Levels 1 to 3 teach a single push, a push that sets up another, and a row. Then each band adds a
mechanic that its solutions must use: pushers, rows, long pushers, two-block holes, two-pusher
bodies, dispensers, belts; the last two bands combine two or three of them.

)";
    if (!generationNotes.empty()) {
        out += "## Generation\n\nCandidates per band, and how many the checks kept (solvable within the "
               "band's taps, "
               "using its mechanic, no blocks sharing a cell or left off the floor, robust to event order, a "
               "random "
               "tapper's chance under the band's limit, and every block, button and charge needed):\n\n";
        out += generationNotes + "\n";
    }
    out += "## Levels\n\n| level | taps | difficulty | traps | decoys | chain | random win | states | "
           "mechanics |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelReport& r : reports) {
        const LevelMetrics& m = r.Metrics;
        out += Format("| %d | %d | %.1f | %d | %d | %d | %.3f | %zu | %s |\n", r.Layout + 1, m.Presses,
                      m.Difficulty, m.Traps, m.Decoys, m.Chain, m.RandomWin, m.States,
                      FeatureNames(m.Features).c_str());
    }
    return out;
}

} // namespace bp::tools
