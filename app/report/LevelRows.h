#pragma once
// One row per level a report shows: what players did with it beside what the level tools measure
// of its layout, and the whole report's figures. The page and the JSON output read these.

#include "app/report/EventTally.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bp::app::report {

// The guide's hand teaches levels 1 to 3.
constexpr int kTutorialLevels = 3;

struct LevelRow {
    int Level = 0;
    bool Tutorial = false;
    LevelTotals Players;
    // The solver's view of the level's layout (levels past the last layout play them again).
    bool Measured = false;
    int Layout = 0;
    double Difficulty = 0;
    int Presses = 0;
    size_t Positions = 0;
};

struct ReportData {
    int64_t Players = 0, Events = 0, UnknownEvents = 0;
    std::vector<LevelRow> Levels; // by level number
    std::map<std::pair<std::string, std::string>, int64_t> AdImpressions;
    std::vector<std::string> Problems;
};

// The tally's levels joined with the measures of the shipped layouts in `assetDir`; a layout that
// cannot be read or solved is a line in `problems` and its levels stay unmeasured.
std::vector<LevelRow> JoinMeasures(const Tally& tally, const std::string& assetDir,
                                   std::vector<std::string>& problems);

// The levels where most players stopped (started it, neither won nor skipped it), most first, at
// most `count`; levels nobody left are not among them.
std::vector<const LevelRow*> WorstDropOff(const std::vector<LevelRow>& levels, size_t count);

// [{"level": 1, "players_started": 3, ...}, ...]: the per-level table as a script reads it.
nlohmann::json LevelsJson(const std::vector<LevelRow>& levels);

} // namespace bp::app::report
