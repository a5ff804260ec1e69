// Building the shipped level set: the teaching layouts, the generator's bands run and selected,
// the layouts and the level table written, then checked and reported (LevelCheck.cpp,
// LevelsMarkdown.cpp).
#include "tools/levels/LevelSet.h"

#include "tools/levels/LevelSetShared.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

namespace bp::tools {

using namespace levelset;

namespace {

// Layouts per band after the three teaching levels; 112 in all.
constexpr int kBandCounts[] = {6, 7, 7, 7, 6, 7, 7, 7, 8, 8, 8, 7, 7, 20};
// Level numbers counted from 1, not layout indices. MakeLevelTable numbers the pictures 1, 2, 3
// and so on in this order.
constexpr int kParkingLevels[] = {12, 28, 43, 58, 73, 88, 103};

ButtonData Pusher(int x, int z, int dir) {
    ButtonData b;
    b.Position = {x, 1, z};
    b.Pushers.push_back({1, 1, DirectionVector(dir), {x, 1, z}});
    return b;
}

} // namespace

// Without the build's macro the path is relative, so it depends on the directory the program is
// started from.
std::string DefaultAssetDir() {
#ifdef BLOCKPARK_ASSET_DIR
    return BLOCKPARK_ASSET_DIR;
#else
    return "assets";
#endif
}

// Takes the index counted from 0: level 1 is Standard_0.json.
std::string LayoutPath(const std::string& assetDir, int layout) {
    return assetDir + "/StageData2/Standard_" + std::to_string(layout) + ".json";
}

std::string LevelTablePath(const std::string& assetDir) {
    return assetDir + "/Table/level.0.json";
}

std::vector<Layout> TutorialLayouts() {
    std::vector<Layout> levels(3);
    // Level 1: a tap pushes the block in front of the button into the hole.
    levels[0].ButtonData = {Pusher(3, 1, 0)};
    levels[0].PushablesData = {{3, 1, 2}};
    levels[0].ConsumerData = {{1, {3, 0, 3}}};
    // Level 2: one button sets the block in front of the next; the order matters.
    levels[1].ButtonData = {Pusher(1, 3, 1), Pusher(3, 2, 0)};
    levels[1].PushablesData = {{2, 1, 3}};
    levels[1].ConsumerData = {{1, {3, 0, 4}}};
    // Level 3: a push moves the whole row; the other button first would waste the front block.
    levels[2].ButtonData = {Pusher(1, 3, 1), Pusher(3, 2, 0)};
    levels[2].PushablesData = {{2, 1, 3}, {3, 1, 3}};
    levels[2].ConsumerData = {{1, {4, 0, 3}}, {1, {3, 0, 4}}};
    for (Layout& level : levels)
        CentreLayout(level);
    return levels;
}

// Expects one difficulty per layout, in level order. Points are 10 plus twice the rounded
// difficulty: 7.4 rounds to 7 and gives 24 points.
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
        // Numbers the pictures from 1; rows that are not in kParkingLevels keep the row's default,
        // and the check counts values above 0 as pictures.
        if (parking) row.Parking = ++parkingIndex;
        // Every fourth level, but not where a skin reward (every fifth) or a parking picture takes the slot.
        row.DoubleReward = level % 4 == 3 && level % 5 != 0 && !parking;
        rows.push_back(row);
    }
    // Running maximum, so points never fall even where a level is easier than the one before: 24,
    // 20, 26 becomes 24, 24, 26. Going upwards matters, since each row is compared with a
    // neighbour that has already been raised.
    for (size_t i = 1; i < rows.size(); ++i)
        rows[i].Point = std::max(rows[i].Point, rows[i - 1].Point);
    return rows;
}

std::string LevelTableToJson(const std::vector<LevelRow>& rows) {
    std::string out = "[\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        // The last row gets no comma, as JSON forbids a trailing one.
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
            level.HintData.push_back({p.X, 1, p.Z});
        LevelMetrics m = Measure(level, r.Solution);
        layouts.push_back(level);
        difficulty.push_back(m.Difficulty);
    }

    const int bands = static_cast<int>(std::size(kBandCounts));
    static_assert(std::size(kBandCounts) == 14);
    // Pools of candidates per band, made by a few worker threads.
    std::vector<std::vector<Candidate>> pools(bands);
    std::vector<GenerateStats> stats(bands);
    {
        std::atomic<int> nextBand{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < std::max(1, options.Threads); ++w)
            workers.emplace_back([&] {
                for (int b; (b = nextBand++) < bands;)
                    pools[b] =
                        Generate(options.Seed, b, kBandCounts[b] * 40, options.AttemptsPerBand, &stats[b]);
            });
        for (std::thread& t : workers)
            t.join();
    }
    std::string notes =
        "| band | mechanic | candidates | solvable | kept | kept per thousand |\n|---|---|---|---|---|---|\n";
    long long attempts = 0, kept = 0;
    for (int b = 0; b < bands; ++b) {
        const GenerateStats& st = stats[b];
        log += Format("band %d (%s): %d candidates, %d solvable, %d kept\n", b, Bands()[b].Name, st.Attempts,
                      st.Solvable, st.Kept);
        notes += Format("| %d | %s | %d | %d | %d | %.2f |\n", b, Bands()[b].Name, st.Attempts, st.Solvable,
                        st.Kept, 1000.0 * st.Kept / std::max(1, st.Attempts));
        attempts += st.Attempts;
        kept += st.Kept;
    }
    notes += Format("| all | | %lld | | %lld | %.2f |\n", attempts, kept,
                    1000.0 * static_cast<double>(kept) / static_cast<double>(std::max(1LL, attempts)));

    // Slots: the taps rise from 3 to 13 over levels 4 to 115 and the positions from about 8 to about
    // 2000; each band's first level introduces its mechanic gently (no more taps than the level before).
    std::set<uint64_t> usedGraphs;
    for (const Layout& level : layouts)
        usedGraphs.insert(Measure(level, Solve(Board(level)).Solution).GraphSignature);
    std::vector<LevelMetrics> chosen;
    int level = kTeaching;
    for (int b = 0; b < bands; ++b) {
        std::vector<Candidate>& pool = pools[b];
        std::vector<int> picked;
        std::set<uint64_t> bandGraphs;
        std::map<std::string, int> patterns; // picked in this band
        const int first = level + 1;
        for (int k = 0; k < kBandCounts[b]; ++k) {
            int slot = level + 1 + k;
            double t = static_cast<double>(slot - 4) / (kShippedLayouts - 4);
            double targetPresses = 3 + 10 * t, targetLogStates = 3 + 8 * t;
            double cap = slot <= 20 ? 1.0 : slot <= 30 ? 0.3 : 0.22;
            int previousPresses = chosen.empty() ? 2 : chosen.back().Presses;
            int best = -1;
            double bestScore = 1e18;
            for (size_t i = 0; i < pool.size(); ++i) {
                const LevelMetrics& m = pool[i].Metrics;
                if (usedGraphs.count(m.GraphSignature) || bandGraphs.count(m.GraphSignature)) continue;
                if (std::find(picked.begin(), picked.end(), static_cast<int>(i)) != picked.end()) continue;
                if (m.RandomWin20 > cap + (slot > 30 ? 0.1 : 0)) continue;
                double score;
                if (k == 0) {
                    // The gentle first level of the band's mechanic.
                    if (slot > 4 && m.Presses > previousPresses) continue;
                    if (!chosen.empty() && m.Pattern == chosen.back().Pattern) continue;
                    score = 4.0 * std::abs(m.Presses - std::min<double>(previousPresses, targetPresses - 1)) +
                            std::log2(1.0 + static_cast<double>(m.States)) + 5 * m.RandomWin20;
                } else {
                    score = 3.0 * std::abs(m.Presses - targetPresses) +
                            2.0 * std::abs(std::log2(1.0 + static_cast<double>(m.States)) - targetLogStates) +
                            (slot > 20 ? 12.0 : 2.0) * m.RandomWin20 + 1.5 * m.RepeatedPairs +
                            40.0 * m.BrokenChance + 3.0 * patterns[m.Pattern];
                }
                if (score < bestScore) {
                    bestScore = score;
                    best = static_cast<int>(i);
                }
            }
            if (best < 0) {
                log += Format("band %d (%s): no candidate left for level %d; raise the attempts\n", b,
                              Bands()[b].Name, slot);
                return false;
            }
            picked.push_back(best);
            bandGraphs.insert(pool[best].Metrics.GraphSignature);
            ++patterns[pool[best].Metrics.Pattern];
        }
        // The band rises: its first level stays first, the others by taps and positions together.
        auto rank = [&pool](int i) {
            const LevelMetrics& m = pool[i].Metrics;
            return m.Presses + std::log2(1.0 + static_cast<double>(m.States));
        };
        std::sort(picked.begin() + 1, picked.end(), [&](int a, int c) { return rank(a) < rank(c); });
        // In that order, but never two neighbours with the same solution pattern where another
        // level of the band can come between.
        for (size_t k = 1; k < picked.size(); ++k) {
            const std::string& before = pool[picked[k - 1]].Metrics.Pattern;
            for (size_t j = k; j < picked.size(); ++j)
                if (pool[picked[j]].Metrics.Pattern != before) {
                    std::rotate(picked.begin() + static_cast<long>(k), picked.begin() + static_cast<long>(j),
                                picked.begin() + static_cast<long>(j) + 1);
                    break;
                }
        }
        for (int i : picked) {
            layouts.push_back(pool[i].Level);
            difficulty.push_back(pool[i].Metrics.Difficulty);
            chosen.push_back(pool[i].Metrics);
            usedGraphs.insert(pool[i].Metrics.GraphSignature);
        }
        level += kBandCounts[b];
        log += Format("levels %d to %d: %s\n", first, level, Bands()[b].Name);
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
        bool passed = CheckLevelSet(options.AssetDir, checkLog, &shipped);
        log += checkLog;
        log += passed ? "the new set passes the levels check\n" : "the new set FAILS the levels check\n";
        std::vector<LevelReport> before;
        if (!options.BeforeDir.empty()) {
            std::string beforeLog;
            CheckLevelSet(options.BeforeDir, beforeLog, &before);
        }
        std::filesystem::path doc(options.DocPath);
        if (doc.has_parent_path()) std::filesystem::create_directories(doc.parent_path());
        std::ofstream out(options.DocPath, std::ios::trunc);
        out << LevelsMarkdown(shipped, notes, before.empty() ? nullptr : &before);
        log += "wrote " + options.DocPath + "\n";
    }
    return true;
}

} // namespace bp::tools
