#pragma once
// Searches of a level's rest states: the shortest list of taps that wins (breadth first over a
// transposition table), and the whole graph of rest states for the level analyses.

#include "rules/Board.h"
#include "tools/solver/Layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bp::tools {

// The tools search and measure the rules model's states, by the model's own names.
using rules::Board;
using rules::Outcome;
using rules::PressStats;
using rules::Replay;
using rules::SimOptions;
using rules::State;
using rules::TieOrder;
using rules::Timing;

struct SolveOptions {
    SimOptions Sim;
    size_t MaxStates = 4'000'000;
    int MaxPresses = 0;          // 0: no limit; otherwise only solutions of at most this many taps
    bool AvoidBroken = false;    // never pass a position that looks wrong (Board::IsBroken, or a block
                                 // moving into a button cell or onto another block)
    const State* From = nullptr; // the position to search from; the board's start when null
};

struct SolveResult {
    bool Solvable = false;
    std::vector<int> Solution; // button indices, first tap first
    size_t States = 0;         // distinct rest states stored
    size_t Presses = 0;        // taps simulated
    double Ms = 0;
    // Set when the search gave up without a proof: the state limit, or a tap after which the belts
    // never came to rest (such a branch is not searched on).
    std::string Reason;
};

SolveResult Solve(const Board& board, const SolveOptions& options = {});

// Whether a tap's result looks wrong: the rest position, or the moves on the way to it.
bool LooksBroken(const Board& board, const State& after, const PressStats& stats);

// Every rest state reachable from the start, with each tap's result.
struct StateGraph {
    static constexpr int32_t kSame = -1, kWon = -2, kFailed = -3, kNeverRests = -4;
    int NumButtons = 0;
    size_t NumStates = 0;
    std::vector<int32_t> Next;   // [state * NumButtons + button]: a state index or one of the above
    std::vector<uint8_t> Broken; // [state * NumButtons + button]: the tap passed a broken-looking position
    bool Complete = true;        // false when the state limit cut the exploration short

    int32_t At(size_t state, int button) const { return Next[state * NumButtons + button]; }
};

StateGraph Explore(const Board& board, const SimOptions& sim = {}, size_t maxStates = 300'000);

// Taps still needed to win from each state (-1: the level cannot be won from there any more).
std::vector<int> DistancesToWin(const StateGraph& graph);

// Chance that a player tapping buttons at random (each equally likely, waiting for rest) wins
// within `taps` taps.
double RandomWinChance(const StateGraph& graph, int taps);

// Chance that such a player meets a broken-looking position within `taps` taps (stopping at a win
// or a loss).
double RandomBrokenChance(const StateGraph& graph, int taps);

} // namespace bp::tools
