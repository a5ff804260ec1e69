#pragma once
// A board at rest as the game holds it (every block of its list, the blocks caught per hole, the
// blocks still waiting per button), and the model's state of it, both ways: what the hint sends
// to the solver, and what a rewind of the board (undo, revive) would rebuild.

#include "rules/Board.h"

#include <vector>

namespace bp::rules {

struct Position {
    std::vector<Cell> Blocks;    // every block of the board's list; those in holes (y 0) are skipped
    std::vector<int> HoleCounts; // blocks caught per hole, in the layout's order
    std::vector<std::vector<int>> WaitingWays; // per button, the dispense direction of each waiting block
};

// Throws LayoutError when the position does not fit the board (more holes or buttons than it has,
// a block off the modelled range, a waiting block of a direction the button does not dispense).
State StateFromPosition(const Board& board, const Position& position);

// The position of a state: its blocks on the block layer in list order, every hole's count, and
// per button its waiting blocks by direction (those of one direction together, North first).
Position PositionOf(const Board& board, const State& state);

} // namespace bp::rules
