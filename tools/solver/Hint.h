#pragma once
// The hint: the next button of a shortest win from any position a player has reached, or that no
// win is left. The position comes from the game (or from a `blockpark sim` dump).

#include "tools/solver/Solver.h"

#include <string>
#include <vector>

namespace bp::tools {

// A board at rest as the game holds it.
struct Position {
    std::vector<GridPos> Blocks; // every block of the board's list; those in holes (y 0) are skipped
    std::vector<int> HoleCounts; // blocks caught per hole, in the layout's order
    std::vector<std::vector<int>> WaitingWays; // per button, the dispense direction of each waiting block
};

// Throws LayoutError when the position does not fit the board (more holes or buttons than it has,
// a block off the modelled range, a waiting block of a direction the button does not dispense).
State StateFromPosition(const Board& board, const Position& position);

struct Hint {
    enum Kind { kButton, kWon, kNoWay, kUnknown } Answer = kUnknown;
    int Button = -1;   // for kButton: the button's index in the layout
    int Presses = 0;   // for kButton: taps of the shortest win, this one included
    size_t States = 0; // positions searched
    double Ms = 0;
    std::string Reason; // for kUnknown: why the search gave up
};

Hint NextTap(const Board& board, const State& from, size_t maxStates = 1'000'000);

} // namespace bp::tools
