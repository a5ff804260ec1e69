// Checking the shipped level set: each level's report from the solver's model (solution, measures,
// placement), the figures of the whole set, and every check of the layouts and the level table,
// with the replay in the real game where the app hands one in.
#include "fileio/SmallFile.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/LevelSetShared.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace bp::tools {

using namespace levelset;

namespace {

// The level table is a few kilobytes.
constexpr size_t kMaxTableBytes = size_t{4} << 20;

GameReplayHook& ReplayHook() {
    static GameReplayHook hook;
    return hook;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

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

} // namespace bp::tools
