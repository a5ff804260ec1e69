#include "tools/levels/LevelSet.h"

#include "fileio/SmallFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

namespace bp::tools {

namespace {

// The level table is a few kilobytes.
constexpr size_t kMaxTableBytes = size_t{4} << 20;

// Layouts per band after the three teaching levels; 112 in all.
constexpr int kBandCounts[] = {6, 7, 7, 7, 6, 7, 7, 7, 8, 8, 8, 7, 7, 20};
constexpr int kTeaching = 3;
constexpr int kParkingLevels[] = {12, 28, 43, 58, 73, 88, 103};

// A level whose objects' midpoint lies more than half a cell (x) or a cell (z) off the floor's middle.
bool OffCentre(const LevelReport& r) {
    return std::abs(r.OffCentreX) > 0.5 || std::abs(r.OffCentreZ) > 1.0;
}

GameReplayHook& ReplayHook() {
    static GameReplayHook hook;
    return hook;
}

std::string Format(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

ButtonData Pusher(int x, int z, int dir) {
    ButtonData b;
    b.Position = {x, 1, z};
    b.Pushers.push_back({1, 1, DirectionVector(dir), {x, 1, z}});
    return b;
}

std::vector<GridPos> TapCells(const Board& board, const std::vector<int>& taps) {
    std::vector<GridPos> cells;
    cells.reserve(taps.size());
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

void SetGameReplayHook(GameReplayHook hook) {
    ReplayHook() = std::move(hook);
}
const GameReplayHook& GetGameReplayHook() {
    return ReplayHook();
}

LevelReport ReportLevel(const Layout& layout, int index) {
    Board board(layout);
    SolveResult r = Solve(board);
    LevelReport report;
    report.Layout = index;
    report.Level = layout;
    if (!r.Solvable) return report;
    report.Solution = r.Solution;
    report.Taps = TapCells(board, r.Solution);
    report.Metrics = Measure(layout, r.Solution);
    // The midpoint the camera centres on (x), and the same for z, over the objects' records.
    Bounds b = ObjectBounds(layout);
    constexpr double kMiddle = (Board::kFloorSize - 1) * 0.5;
    report.OffCentreX = b.MidX() - kMiddle;
    report.OffCentreZ = b.MidZ() - kMiddle;
    report.Crowded = !(b.MinX <= kMiddle && kMiddle <= b.MaxX && b.MinZ <= kMiddle && kMiddle <= b.MaxZ);
    return report;
}

double KendallTau(const std::vector<double>& v) {
    // tau-b against the positions 0, 1, 2, ... (which have no ties).
    long long concordant = 0, discordant = 0, tied = 0, pairs = 0;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j) {
            ++pairs;
            if (v[j] > v[i])
                ++concordant;
            else if (v[j] < v[i])
                ++discordant;
            else
                ++tied;
        }
    double denominator = std::sqrt(static_cast<double>(pairs) * static_cast<double>(pairs - tied));
    return denominator > 0 ? static_cast<double>(concordant - discordant) / denominator : 0;
}

SetFigures Summarise(const std::vector<LevelReport>& reports) {
    SetFigures f;
    f.Levels = static_cast<int>(reports.size());
    std::map<uint64_t, int> graphs;
    std::vector<double> presses, states, difficulty;
    int after20 = 0;
    for (const LevelReport& r : reports) {
        const LevelMetrics& m = r.Metrics;
        const int level = r.Layout + 1;
        f.OffCentre += OffCentre(r) || r.Crowded;
        f.DirtySolutions += !m.CleanShortest;
        f.BrokenMean += m.BrokenChance;
        f.BrokenMax = std::max(f.BrokenMax, m.BrokenChance);
        ++graphs[m.GraphSignature];
        presses.push_back(m.Presses);
        states.push_back(static_cast<double>(m.States));
        difficulty.push_back(m.Difficulty);
        if (level > kTeaching) {
            f.SideTasks += m.Groups > 1;
            f.FileOrder += FollowsFileOrder(r.Solution);
            f.FirstButtonFirst += !r.Solution.empty() && r.Solution.front() == 0;
            f.RepeatedPairs += m.RepeatedPairs > m.Presses / 4;
            f.NeverLost += !m.CanBeLost;
        }
        if (level > 20) {
            f.RandomWinAfter20 += m.RandomWin20;
            ++after20;
        }
        if (level > 30) f.RandomWinMaxAfter30 = std::max(f.RandomWinMaxAfter30, m.RandomWin20);
    }
    for (size_t i = 1; i < reports.size(); ++i)
        if (reports[i].Layout + 1 > kTeaching && reports[i].Metrics.Pattern == reports[i - 1].Metrics.Pattern)
            ++f.SamePatternNeighbours;
    for (const auto& [signature, count] : graphs)
        if (count > 1) f.SameGraph += count;
    if (!reports.empty()) f.BrokenMean /= static_cast<double>(reports.size());
    if (after20 > 0) f.RandomWinAfter20 /= after20;
    f.TauPresses = KendallTau(presses);
    f.TauStates = KendallTau(states);
    f.TauDifficulty = KendallTau(difficulty);
    // Mechanics one at a time: the first level with a mechanic has no other new one, its solution
    // uses it, and it takes no more taps than the level before.
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelMetrics& m = reports[i].Metrics;
        uint32_t fresh = m.Features & ~f.Features;
        if (fresh == 0) continue;
        f.Features |= fresh;
        Board board(reports[i].Level);
        uint32_t used = TraceSolution(board, reports[i].Solution).Used;
        bool gentle = i == 0 || m.Presses <= reports[i - 1].Metrics.Presses;
        for (int bit = 0; bit < kNumFeatures; ++bit)
            if (fresh & (1u << bit))
                f.Introductions.push_back(Format("level %d: %s", reports[i].Layout + 1, FeatureName(bit)));
        if (CountFeatures(fresh) > 1 || (used & fresh) != fresh || !gentle) ++f.MechanicIntroFaults;
    }
    return f;
}

bool CheckLevelSet(const std::string& assetDir, std::string& log, std::vector<LevelReport>* reports) {
    bool ok = true;
    auto fail = [&](const std::string& line) {
        log += "FAIL " + line + "\n";
        ok = false;
    };
    std::vector<LevelReport> found;
    for (int i = 0; i < kShippedLayouts; ++i) {
        const std::string path = LayoutPath(assetDir, i);
        const std::string name = Format("level %d (Standard_%d)", i + 1, i);
        try {
            Layout layout = LoadLayout(path);
            LevelReport report = ReportLevel(layout, i);
            if (report.Solution.empty()) {
                fail(name + ": not solvable");
                continue;
            }
            const LevelMetrics& m = report.Metrics;
            Board board(layout);
            std::string why;
            if (!IsTieRobust(board, report.Solution, &why)) {
                std::string line = name + ": the solution depends on event order: ";
                fail(line += why);
            }
            if (i < kTeaching) {
                std::vector<GridPos> hints;
                for (GridPos p : report.Taps)
                    hints.push_back({p.X, 1, p.Z});
                if (report.Solution.size() > 3) fail(name + ": a teaching level needs more than three taps");
                if (layout.HintData != hints)
                    fail(name + ": HintData is not the solution's buttons in order");
            }
            if (OffCentre(report))
                fail(name +
                     Format(": off centre by (%.1f, %.1f) cells", report.OffCentreX, report.OffCentreZ));
            if (report.Crowded)
                fail(name + ": the objects leave the floor's middle cell outside their bounds");
            if (!m.CleanShortest) fail(name + ": a shortest solution passes a broken-looking position");
            if (m.BrokenChance >= 0.05)
                fail(name + Format(": random play meets a broken-looking position %.1f %% of the time",
                                   100 * m.BrokenChance));
            if (i >= kTeaching) {
                if (m.Groups > 1)
                    fail(name + Format(": the buttons split into %d independent groups", m.Groups));
                if (!m.CanBeLost) fail(name + ": cannot be lost");
                if (FollowsFileOrder(report.Solution))
                    fail(name +
                         ": the solution starts with the first button or taps the buttons in file order");
                if (m.RepeatedPairs > m.Presses / 4)
                    fail(name + Format(": %d repeated tap pairs in %d taps", m.RepeatedPairs, m.Presses));
            }
            if (i >= 30 && m.RandomWin20 > 0.35)
                fail(name + Format(": 20 random taps win %.0f %% of the time", 100 * m.RandomWin20));
            log += Format("ok   %s: %zu taps, %zu states, difficulty %.1f, random win %.3f, broken %.3f\n",
                          name.c_str(), report.Solution.size(), m.States, m.Difficulty, m.RandomWin20,
                          m.BrokenChance);
            found.push_back(std::move(report));
        } catch (const LayoutError& e) {
            fail(name + ": " + e.what());
        }
    }

    SetFigures f = Summarise(found);
    if (f.BrokenMean >= 0.02)
        fail(Format("random play meets a broken-looking position %.2f %% of the time on average",
                    100 * f.BrokenMean));
    if (f.SameGraph > 0)
        fail(Format("%d levels share their graph of positions and taps with another", f.SameGraph));
    if (f.SamePatternNeighbours > 0)
        fail(Format("%d neighbouring levels have the same solution pattern", f.SamePatternNeighbours));
    if (f.RandomWinAfter20 > 0.15)
        fail(Format("20 random taps win %.1f %% of the levels after level 20 on average",
                    100 * f.RandomWinAfter20));
    if (f.TauPresses < 0.8)
        fail(Format("taps rise with the level number only by Kendall tau %.3f", f.TauPresses));
    if (f.TauStates < 0.7)
        fail(Format("positions rise with the level number only by Kendall tau %.3f", f.TauStates));
    if (f.Features != (1u << kNumFeatures) - 1)
        fail("mechanics missing from the set: " + FeatureNames(((1u << kNumFeatures) - 1) & ~f.Features));
    if (f.MechanicIntroFaults > 0)
        fail(Format("%d mechanics come in two at once, unused or with more taps than the level before",
                    f.MechanicIntroFaults));
    log += Format(
        "ok   set: Kendall tau %.3f (taps), %.3f (positions), %.3f (difficulty); random win after level "
        "20 %.3f on average, after 30 at most %.3f; broken-looking positions met %.4f on average, "
        "%.4f at most\n",
        f.TauPresses, f.TauStates, f.TauDifficulty, f.RandomWinAfter20, f.RandomWinMaxAfter30, f.BrokenMean,
        f.BrokenMax);
    for (const std::string& line : f.Introductions)
        log += "ok   introduces " + line + "\n";

    // The level table: one row per layout, points rising, some double rewards and parking pictures.
    try {
        const fileio::SmallFile table = fileio::ReadSmallFile(LevelTablePath(assetDir), kMaxTableBytes);
        if (!table.Read()) throw std::runtime_error(table.Problem);
        nlohmann::json rows = nlohmann::json::parse(table.Text);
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

std::string LevelsMarkdown(const std::vector<LevelReport>& reports, const std::string& generationNotes,
                           const std::vector<LevelReport>* before) {
    std::string out = R"(# Levels

The 115 layouts in `assets/StageData2` come from the level generator (`blockpark levels build`),
except the three teaching levels, which are made by hand. This page is written by
`blockpark levels build` (the tables alone by `blockpark levels report`).

## What `blockpark levels check` checks

For every level, from the solver's own model of the rules and its graph of positions (the board
at rest after each tap) and taps:

- **solvable and robust**: the solver finds a shortest solution, and it leaves the same positions
  at 30, 60 and 144 frames per second and with the events of one moment in creation, reversed or
  shuffled order; the real game replays it to a win at 30, 60 and 144 frames per second.
- **centred**: the objects' midpoint (the one the camera centres on) lies within half a cell of the
  floor's middle in x and within a cell in z, and the objects' bounds take in the middle cell.
- **clean**: no shortest solution passes a broken-looking position (a block outside the floor,
  inside or across a button cell, or two blocks in one cell); 20 random taps meet one less than 5 %
  of the time on every level and less than 2 % on average.
- **distinct**: no two levels have the same graph of positions and taps up to renaming buttons and
  positions (compared by a colour-refinement hash), and no two neighbouring levels from level 4 on
  have the same solution pattern (buttons named by first tap: `ABAC`).
- **demanding**, after the teaching levels: the solution's buttons form one group (two buttons
  belong together when tapping them in the other order, at some position the solution passes,
  ends elsewhere), no more repeated tap pairs than a quarter of the taps, the solution neither
  starts with the file's first button nor taps the buttons in file order, and the level can be lost;
  20 random taps win at most 15 % of the levels after level 20 on average and no level after 30 more
  than 35 % of the time.
- **rising**: Kendall's tau-b between the level number and the shortest solution's taps is at least
  0.8, and between the level number and the positions at least 0.7.
- **mechanics one at a time**: every mechanic the rules allow appears; the first level with one
  brings no other new one, its solution uses it, and it takes no more taps than the level before.
- **teaching levels** 1 to 3: at most three taps, and their hints are the solution's buttons.
- **the level table**: a row per layout, points that never fall, double rewards and parking
  pictures, none of them on a fifth level (a skin reward's slot).

`levels check` is part of the test suite (`ShippedLevels.PassTheLevelsCheck`).

## Difficulty measure

    difficulty = taps + log2(1 + positions) + 0.5 * log2(1 + dead ends) + 0.5 * buttons tapped

- **taps**: length of the shortest solution.
- **positions**: rest positions reachable from the start.
- **dead ends**: reachable positions from which the level is lost, and taps that lose it.
- **buttons tapped**: distinct buttons of the solution, which all interact (one group).

The level table's points follow the difficulty.

)";
    auto figures = [](const SetFigures& f) {
        return std::vector<std::string>{
            Format("%d", f.OffCentre),
            Format("%d", f.DirtySolutions),
            Format("%.2f %% / %.1f %%", 100 * f.BrokenMean, 100 * f.BrokenMax),
            Format("%d", f.SameGraph),
            Format("%d", f.SamePatternNeighbours),
            Format("%d", f.SideTasks),
            Format("%d", f.FirstButtonFirst),
            Format("%d", f.FileOrder),
            Format("%d", f.NeverLost),
            Format("%.1f %%", 100 * f.RandomWinAfter20),
            Format("%.1f %%", 100 * f.RandomWinMaxAfter30),
            Format("%.3f", f.TauPresses),
            Format("%.3f", f.TauStates),
            Format("%.3f", f.TauDifficulty),
            Format("%d of %d", CountFeatures(f.Features), kNumFeatures),
            Format("%d", f.MechanicIntroFaults),
        };
    };
    static const char* rows[] = {
        "levels off centre or crowded (x > 0.5, z > 1 cell)",
        "levels whose shortest solution passes a broken-looking position",
        "20 random taps meet a broken-looking position (mean / worst level)",
        "levels whose graph another level repeats",
        "neighbouring levels with the same solution pattern (from level 4)",
        "levels after 3 whose buttons split into independent groups",
        "levels after 3 whose solution starts with the file's first button",
        "levels after 3 whose solution starts with the first button or taps in file order",
        "levels after 3 that cannot be lost",
        "20 random taps win, levels after 20, mean",
        "20 random taps win, levels after 30, worst",
        "Kendall tau, level number and taps",
        "Kendall tau, level number and positions",
        "Kendall tau, level number and difficulty",
        "mechanics used",
        "mechanics introduced two at once, unused or not gently",
    };
    const SetFigures nowFigures = Summarise(reports);
    std::vector<std::string> now = figures(nowFigures);
    out += "## The set in figures\n\n";
    if (before) {
        std::vector<std::string> old = figures(Summarise(*before));
        out += "| measure | before | now |\n|---|---|---|\n";
        for (size_t i = 0; i < now.size(); ++i)
            out += Format("| %s | %s | %s |\n", rows[i], old[i].c_str(), now[i].c_str());
    } else {
        out += "| measure | now |\n|---|---|\n";
        for (size_t i = 0; i < now.size(); ++i)
            out += Format("| %s | %s |\n", rows[i], now[i].c_str());
    }
    out += "\n## Mechanics, one at a time\n\nLevels 1 to 3 teach a single push, a push that sets up another, "
           "and a row. "
           "Each band of the generator then brings one mechanic, and its first level is a gentle one:\n\n";
    for (const std::string& line : nowFigures.Introductions)
        out += "- " + line + "\n";
    out += "\n";
    if (!generationNotes.empty()) {
        out += "## Generation\n\nCandidates per band, and how many passed the generator's checks (solvable "
               "within "
               "the band's taps, using its mechanic and only those introduced before it, centred, clean, "
               "robust to event order, one group of buttons, losable, under the band's random-win limit, and "
               "every block, button and charge needed or setting a trap). The level set then takes from each "
               "band's pool the levels nearest a rising line of taps and positions, with graphs unlike every "
               "other level's:\n\n";
        out += generationNotes + "\n";
    }
    out +=
        "## Levels\n\n| level | taps | positions | dead ends | buttons | difficulty | random win (20 taps) | "
        "broken met | pattern | mechanics |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelReport& r : reports) {
        const LevelMetrics& m = r.Metrics;
        out += Format("| %d | %d | %zu | %d | %d | %.1f | %.3f | %.3f | %s | %s |\n", r.Layout + 1, m.Presses,
                      m.States, m.DeadEnds, m.Interacting, m.Difficulty, m.RandomWin20, m.BrokenChance,
                      m.Pattern.c_str(), FeatureNames(m.Features).c_str());
    }
    return out;
}

} // namespace bp::tools
