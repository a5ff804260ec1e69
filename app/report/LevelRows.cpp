#include "app/report/LevelRows.h"

#include "game/board/LevelManager.h"
#include "tools/levels/LevelSet.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

namespace bp::app::report {

std::vector<LevelRow> JoinMeasures(const Tally& tally, const std::string& assetDir,
                                   std::vector<std::string>& problems) {
    // Each layout is measured once, however many level numbers play it.
    std::map<int, std::optional<tools::LevelReport>> measured;
    std::vector<LevelRow> rows;
    rows.reserve(tally.Levels().size());
    for (const auto& [number, totals] : tally.Levels()) {
        LevelRow row;
        row.Level = number;
        row.Tutorial = number <= kTutorialLevels;
        row.Players = totals;
        // The layout the game plays for the level number (past the last one, the set again).
        row.Layout = (number - 1) % LevelManager::LayoutCount;
        auto [it, fresh] = measured.try_emplace(row.Layout);
        if (fresh) {
            const std::string path = tools::LayoutPath(assetDir, row.Layout);
            try {
                tools::LevelReport report = tools::ReportLevel(tools::LoadLayout(path), row.Layout);
                if (report.Solution.empty())
                    problems.push_back(path + ": the solver finds no win; its levels are not measured");
                else
                    it->second = std::move(report);
            } catch (const std::exception& e) {
                problems.push_back(std::string(e.what()) + "; its levels are not measured");
            }
        }
        if (const auto& report = it->second) {
            row.Measured = true;
            row.Difficulty = report->Metrics.Difficulty;
            row.Presses = report->Metrics.Presses;
            row.Positions = report->Metrics.States;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<const LevelRow*> WorstDropOff(const std::vector<LevelRow>& levels, size_t count) {
    std::vector<const LevelRow*> lost;
    for (const LevelRow& row : levels)
        if (row.Players.PlayersLost() > 0) lost.push_back(&row);
    // Most players lost first; of as many, the larger share of those who started.
    std::stable_sort(lost.begin(), lost.end(), [](const LevelRow* a, const LevelRow* b) {
        const int64_t la = a->Players.PlayersLost(), lb = b->Players.PlayersLost();
        if (la != lb) return la > lb;
        return la * b->Players.PlayersStarted > lb * a->Players.PlayersStarted;
    });
    if (lost.size() > count) lost.resize(count);
    return lost;
}

nlohmann::json LevelsJson(const std::vector<LevelRow>& levels) {
    nlohmann::json out = nlohmann::json::array();
    for (const LevelRow& row : levels) {
        const LevelTotals& p = row.Players;
        nlohmann::json j = {
            {"level", row.Level},
            {"tutorial", row.Tutorial},
            {"players_started", p.PlayersStarted},
            {"players_completed", p.PlayersCompleted},
            {"players_lost", p.PlayersLost()},
            {"attempts", p.Attempts},
            {"completions", p.Completions},
            {"fails", p.Fails},
            {"resets", p.Resets},
            {"hints", p.Hints},
            {"undos", p.Undos},
            {"revives", p.Revives},
            {"skips", p.Skips},
            {"ads_shown", p.AdsShown},
            {"rewarded_videos", p.RewardedWatched},
            {"pain", p.Pain() >= 0 ? nlohmann::json(p.Pain()) : nlohmann::json()},
            {"complete_seconds", nullptr},
            {"layout", row.Layout},
            {"difficulty", row.Measured ? nlohmann::json(row.Difficulty) : nlohmann::json()},
            {"presses", row.Measured ? nlohmann::json(row.Presses) : nlohmann::json()},
            {"positions", row.Measured ? nlohmann::json(row.Positions) : nlohmann::json()},
        };
        const SecondsHistogram& t = p.CompleteSeconds;
        if (t.Count() > 0)
            j["complete_seconds"] = {{"players", t.Count()},
                                     {"median", t.Quantile(0.5)},
                                     {"p25", t.Quantile(0.25)},
                                     {"p75", t.Quantile(0.75)}};
        out.push_back(std::move(j));
    }
    return out;
}

} // namespace bp::app::report
