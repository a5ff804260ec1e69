#pragma once
// The phases of the game: the hall before the first frame, play, and a level's result.

#include <cstdint>

namespace bp {

enum class GameState : int32_t { Hall = 0, Gaming = 1, Result = 2 };

const char* GameStateName(GameState state);

} // namespace bp
