#pragma once
// The game's hint solver: the level tools' solver, handed to the game through its interface.

#include "game/flow/HintProvider.h"

namespace bp::app {

class ToolsHintSolver : public IHintSolver {
public:
    HintAnswer NextButton(const LevelData& level, const RestingBoard& position) override;
};

} // namespace bp::app
