#pragma once
// The hint: the next button of a shortest win from any position a player has reached, or that no
// win is left. The position comes from the game (or from a `blockpark sim` dump).

#include "rules/Position.h"
#include "tools/solver/Solver.h"

#include <string>
#include <vector>

namespace bp::tools {

using rules::Position;
using rules::StateFromPosition;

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
