#pragma once
// Touches on the board as a player makes them: at the screen point where the game camera shows a
// button cell (x, 1, z), through the input queue, so the touch pad and the ray cast handle them
// on the next frame. The scenario runner and the autoplayer both tap through here.

#include "engine/input/Input.h"

namespace bp::app {

// Where the button cell (x, 1, z) appears on the screen; the origin without a game camera.
engine::Vector2 ScreenPointOfCell(int x, int z);

void QueuePointer(engine::PointerEvent::Type type, engine::Vector2 at);

// A pointer down on the cell, and the release when `release`.
void QueueCellTouch(int x, int z, bool release);

} // namespace bp::app
