#pragma once
// The level tools as sub-commands of the blockpark program: each takes the arguments after its
// name (argv[0] is the name) and returns the exit status.

#include "tools/levels/LevelSet.h"

namespace bp::tools {

int SolveMain(int argc, char** argv);    // blockpark solve FILE
int GenerateMain(int argc, char** argv); // blockpark generate --seed N --band B
// blockpark levels build|check|report; `check` also replays each solution through `replay` when one
// is given (the app hands in the real game).
int LevelsMain(int argc, char** argv, const GameReplayHook& replay = {});

} // namespace bp::tools
