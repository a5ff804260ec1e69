#pragma once
// What the level tools measure of a layout and its solution: the mechanics it uses, whether the
// solution survives other event orders, whether every piece matters, and the difficulty measure.

#include "tools/solver/Solver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bp::tools {

// Mechanics, as bits, in the order the level set introduces them.
enum Feature : uint32_t {
    kRows = 1u << 0,          // a move carries a row of touching blocks
    kLongPush = 1u << 1,      // a pusher of length 2 or more
    kDoubleHole = 1u << 2,    // a two-block hole
    kWideArm = 1u << 3,       // an East or West arm whose travel (Width) differs from its push (Length)
    kDualSide = 1u << 4,      // a two-cell button whose cells stand side by side
    kDualBehind = 1u << 5,    // a two-cell button whose cells stand one behind the other
    kTripleHole = 1u << 6,    // a hole that takes three blocks or more
    kDispenser = 1u << 7,     // a button that dispenses blocks
    kTwoWay = 1u << 8,        // a dispenser button with two ways out
    kBelt = 1u << 9,          // conveyor belts
    kBeltIntoHole = 1u << 10, // a belt that carries blocks into a hole
    kBeltIntoBelt = 1u << 11, // a belt that hands blocks to a belt running another way
};
constexpr int kNumFeatures = 12;
constexpr uint32_t kDualBody = kDualSide | kDualBehind;
constexpr uint32_t kAdvanced = ~kRows & ((1u << kNumFeatures) - 1);
int CountFeatures(uint32_t features);
std::string FeatureNames(uint32_t features);
const char* FeatureName(int bit);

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
    // The shortest solution that the metrics below describe.
    int Presses = 0;
    int Buttons = 0;
    int Blocks = 0;    // dispensed ones included
    size_t States = 0; // reachable rest states
    bool GraphComplete = true;
    double DeadShare = 0;        // share of reachable states from which the level is lost
    int Traps = 0;               // taps off the solution path into a lost state
    int Decoys = 0;              // taps off the solution path that change the board and gain nothing
    int Chain = 0;               // longest run of taps that must keep their order
    double RandomWin = 0;        // chance that random taps win within 2 * presses + 2
    double RandomWin20 = 0;      // chance that 20 random taps win
    double BrokenChance = 0;     // chance that 20 random taps meet a broken-looking position
    bool CleanShortest = true;   // no shortest solution passes a broken-looking position
    bool CanBeLost = false;      // some tap from a reachable position loses the level
    int DeadEnds = 0;            // reachable positions from which the level is lost, and losing taps
    int Groups = 0;              // groups of the solution's buttons whose order never matters to each other
    int Interacting = 0;         // distinct buttons of the solution
    int RepeatedPairs = 0;       // pairs of consecutive taps that come again later in the solution
    bool FileOrder = false;      // the solution first taps its buttons in the order of the file
    uint64_t GraphSignature = 0; // the same for two levels whose graphs of positions and taps are alike
    std::string Pattern;         // the solution with buttons named by first tap: "ABAC"
    uint32_t Features = 0;       // mechanics in play
    double Difficulty = 0;
};

LevelMetrics Measure(const Layout& layout, const std::vector<int>& taps);

// A hash of the graph of positions and taps that does not change when buttons or positions are
// renamed (colour refinement); different hashes prove different graphs.
uint64_t GraphSignature(const StateGraph& graph);
// The solution's buttons, each once, in the order of their first tap.
std::vector<int> FirstTapOrder(const std::vector<int>& taps);
std::string SolutionPattern(const std::vector<int>& taps);
// The solution's buttons split into groups that commute with every other group at every position
// the solution passes.
int IndependentGroups(const StateGraph& graph, const std::vector<int>& taps);
int RepeatedPairs(const std::vector<int>& taps);

// The difficulty measure from the metrics (documented in docs/levels.md).
double DifficultyOf(const LevelMetrics& m);

} // namespace bp::tools
