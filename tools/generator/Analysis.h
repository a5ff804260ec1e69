#pragma once
// What the level tools measure of a layout and its solution: the mechanics it uses, whether the
// solution survives other event orders, whether every piece matters, and the difficulty measure.

#include "tools/solver/Solver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bp::tools {

// Mechanics, as bits.
enum Feature : uint32_t {
    kRows = 1u << 0,       // a move carries a row of touching blocks
    kLongPush = 1u << 1,   // a pusher of length 2 or more
    kDoubleHole = 1u << 2, // a two-block hole
    kDualBody = 1u << 3,   // a two-pusher body
    kDispenser = 1u << 4,
    kBelt = 1u << 5,
};
constexpr uint32_t kAdvanced = kLongPush | kDoubleHole | kDualBody | kDispenser | kBelt;
int CountFeatures(uint32_t features);
std::string FeatureNames(uint32_t features);

struct SolutionTrace {
    bool Wins = false;
    uint32_t Used = 0;     // mechanics the taps exercise
    bool Overlap = false;  // two blocks came to share a cell
    bool OffFloor = false; // a block came to rest outside the floor
    double Seconds = 0;    // the taps' motion, waits for rest included
};
SolutionTrace TraceSolution(const Board& board, const std::vector<int>& taps, const SimOptions& sim = {});

// Mechanics present in the layout (rows count when the solution uses them).
uint32_t LayoutFeatures(const Layout& layout);

// The other timings and tie orders a real game may show: 30, 60 and 144 frames per second, and
// events of one moment in creation order, reversed or shuffled.
std::vector<SimOptions> TimingVariants();

// Every tap of the solution leaves the same rest state under every variant, and it wins.
// On failure `why` names the first variant that differs.
bool IsTieRobust(const Board& board, const std::vector<int>& taps, std::string* why = nullptr);

// Every block, button and dispenser charge matters: taking one away makes the level unsolvable
// or changes its solution (the old taps no longer win, or fewer taps do).
bool IsMinimal(const Layout& layout, const std::vector<int>& taps, std::string* why = nullptr);

struct LevelMetrics {
    int Presses = 0;
    int Buttons = 0;
    int Blocks = 0;    // dispensed ones included
    size_t States = 0; // reachable rest states
    bool GraphComplete = true;
    double DeadShare = 0;  // share of reachable states from which the level is lost
    int Traps = 0;         // taps off the solution path into a lost state
    int Decoys = 0;        // taps off the solution path that change the board and gain nothing
    int Chain = 0;         // longest run of taps that must keep their order
    double RandomWin = 0;  // chance that random taps win within 2 * presses + 2
    uint32_t Features = 0; // mechanics in play
    double Difficulty = 0;
};

LevelMetrics Measure(const Layout& layout, const std::vector<int>& taps);

// The difficulty measure from the metrics (documented in docs/levels.md).
double DifficultyOf(const LevelMetrics& m);

} // namespace bp::tools
