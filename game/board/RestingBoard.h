#pragma once
// A board at rest, piece by piece: what the undo and the revive keep of a position, read from
// the board or worked out from the presses that made it, and put back onto a freshly built board.

#include "game/board/LevelData.h"

#include <optional>
#include <vector>

namespace bp {

class Stage;

struct RestingBlock {
    Vector3Int Pos;   // its cell; one layer down once it has dropped into a hole
    int Button = -1;  // the button whose dispenser it left, or -1 for a block of the layout
    int Way = 0;      // for a dispensed block: the Direction it left in
    bool Low = false; // in a hole, on the hole's floor (the first block of a hole for more than one)
    bool operator==(const RestingBlock&) const = default;
};

struct RestingBoard {
    std::vector<RestingBlock> Blocks;          // the board's list: the layout's, then each dispensed one
    std::vector<int> HoleCounts;               // blocks caught per hole, in the layout's order
    std::vector<std::vector<int>> WaitingWays; // per button: the Direction of each waiting block
    std::vector<int> Dispenses;                // per button: the releases that dispensed
    bool operator==(const RestingBoard&) const = default;
};

// No push runs and no block moves (or drops): a press now starts from a position of its own.
bool IsAtRest(const Stage& stage);

// The board's position when it is at rest (no push running, no block moving); none otherwise.
std::optional<RestingBoard> CaptureRest(const Stage& stage);

// Puts a position onto a board just built from its layout (nothing pressed yet): the dispensed
// blocks leave their buttons as a release takes them, every block stands in its cell or lies in
// its hole, the holes count what they caught, the counters show what is left. False, with the
// board as far as it got, when the position does not fit the layout.
bool ApplyRest(Stage& stage, const RestingBoard& position);

} // namespace bp
