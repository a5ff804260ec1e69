#pragma once
// The shipped level set: building it from the generator's bands, checking every layout and the
// level table, and the difficulty report.

#include "tools/generator/Generator.h"

#include <functional>
#include <string>
#include <vector>

namespace bp::tools {

constexpr int kShippedLayouts = 115;

// Where the game reads its assets; tools default to the source tree's.
std::string DefaultAssetDir();
std::string LayoutPath(const std::string& assetDir, int layout);
std::string LevelTablePath(const std::string& assetDir);

// The three teaching layouts of levels 1 to 3, made by hand.
std::vector<Layout> TutorialLayouts();

struct LevelRow {
    int StageId = 0;
    int Point = 0;
    int Parking = 0;
    bool DoubleReward = false;
};
// Rows for levels whose difficulties are given in level order.
std::vector<LevelRow> MakeLevelTable(const std::vector<double>& difficulties);
std::string LevelTableToJson(const std::vector<LevelRow>& rows);

struct BuildOptions {
    std::string AssetDir;
    std::string DocPath; // empty: no doc
    uint64_t Seed = 1;
    int AttemptsPerBand = 60000;
};
// Generates, selects and writes the 115 layouts and the level table; false with a message on failure.
bool BuildLevelSet(const BuildOptions& options, std::string& log);

// Whether the solution of a shipped layout wins in the real game at a frame rate: filled in once
// the game's headless runner exists. Arguments: the layout file, the taps as button cells, frames
// per second. Returns an empty string for a win, else what happened.
using GameReplayHook =
    std::function<std::string(const std::string& layoutPath, const std::vector<GridPos>& taps, int fps)>;
void SetGameReplayHook(GameReplayHook hook);
const GameReplayHook& GetGameReplayHook();

struct LevelReport {
    int Layout = 0;
    std::vector<int> Solution;
    std::vector<GridPos> Taps;
    LevelMetrics Metrics;
};

// Checks every shipped layout (parses, solvable, robust to event order, teaching levels and their
// hints, difficulty order, the level table, the replay in the game where wired). Appends a line per
// finding to `log`; true when everything passed.
bool CheckLevelSet(const std::string& assetDir, std::string& log,
                   std::vector<LevelReport>* reports = nullptr);

// The markdown report: the difficulty measure and a table of every level.
std::string LevelsMarkdown(const std::vector<LevelReport>& reports, const std::string& generationNotes);

} // namespace bp::tools
