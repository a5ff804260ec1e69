#pragma once
// A position worked out again from the presses that made it: the rules model plays them and
// follows every block of the board's list, those that drop into holes included, to its rest.

#include "game/board/RestingBoard.h"
#include "rules/Board.h"

#include <optional>
#include <vector>

namespace bp {

// The position at rest after these presses (button indices in the layout's order), each made on a
// board at rest, from `from` (the level's start when null); none when the model cannot play them
// (a layout or position beyond it, belts that never rest, a button the layout lacks).
std::optional<RestingBoard> PlayPresses(const LevelData& level, const RestingBoard* from,
                                        const std::vector<int>& presses);

// The model's state of a position at rest; throws LayoutError when the position does not fit the
// model's board (see rules::StateFromPosition).
rules::State ModelStateOf(const rules::Board& board, const RestingBoard& rest);

} // namespace bp
