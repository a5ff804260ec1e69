#pragma once
// Plays a list of taps on a layout in the real game, headless, waiting for rest after each tap
// as a player would: the check that the level tools' model of the rules agrees with the game.
// The level tools know nothing of the game; the app hands them this replay.

#include "tools/levels/LevelSet.h"

#include <string>
#include <utility>
#include <vector>

namespace bp::app {

// Button cells (x, z) to tap, first to last. Answers "" when the level ends won, else what the
// game showed instead.
std::string ReplayInGame(const std::string& layoutText, const std::vector<std::pair<int, int>>& taps,
                         double fps);

// The level check's replay through this game: reads the layout file and plays the taps on it.
tools::GameReplayHook RealGameReplay();

} // namespace bp::app
