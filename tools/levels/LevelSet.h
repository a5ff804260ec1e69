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
    std::string DocPath;   // empty: no doc
    std::string BeforeDir; // another level set whose figures the doc shows beside the new ones
    uint64_t Seed = 1;
    int AttemptsPerBand = 1'500'000;
    int Threads = 4;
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
    bp::tools::Layout Level;
    std::vector<int> Solution;
    std::vector<GridPos> Taps;
    LevelMetrics Metrics;
    double OffCentreX = 0, OffCentreZ = 0; // the objects' midpoint less the floor's middle
    bool Crowded = false;                  // the objects leave the floor's middle cell outside their bounds
};

// The figures of a whole level set that its checks hold to.
struct SetFigures {
    int Levels = 0;
    int OffCentre = 0;      // levels more than half a cell (x) or a cell (z) off centre, or crowded
    int DirtySolutions = 0; // levels with a shortest solution through a broken-looking position
    double BrokenMean = 0, BrokenMax = 0; // random play meeting a broken-looking position
    int SameGraph = 0;                    // levels whose graph of positions and taps another level repeats
    int SamePatternNeighbours = 0;        // neighbouring levels with the same solution pattern (from level 4)
    int SideTasks = 0;                    // levels after the teaching ones whose buttons split into groups
    int FileOrder = 0;        // ... whose solution taps the buttons in file order or the first one first
    int FirstButtonFirst = 0; // ... whose solution starts with the file's first button
    int RepeatedPairs = 0;    // ... with more repeated tap pairs than a quarter of their taps
    int NeverLost = 0;        // ... that cannot be lost
    double RandomWinAfter20 = 0, RandomWinMaxAfter30 = 0; // 20 random taps
    double TauPresses = 0, TauStates = 0, TauDifficulty = 0;
    uint32_t Features = 0;
    int MechanicIntroFaults = 0;            // mechanics that come two at once, unused or not gently
    std::vector<std::string> Introductions; // "level N: mechanic"
};
SetFigures Summarise(const std::vector<LevelReport>& reports);
double KendallTau(const std::vector<double>& values); // tau-b of the values against their order

// Checks every shipped layout (parses, solvable, robust to event order, teaching levels and their
// hints, difficulty order, the level table, the replay in the game where wired). Appends a line per
// finding to `log`; true when everything passed.
bool CheckLevelSet(const std::string& assetDir, std::string& log,
                   std::vector<LevelReport>* reports = nullptr);

// The markdown report: the difficulty measure and a table of every level.
std::string LevelsMarkdown(const std::vector<LevelReport>& reports, const std::string& generationNotes,
                           const std::vector<LevelReport>* before = nullptr);
// One level's report (throws LayoutError).
LevelReport ReportLevel(const Layout& layout, int index);

} // namespace bp::tools
