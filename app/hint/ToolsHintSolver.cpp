/*
 * Converts the game's level and board position into the level tools' own types, asks their solver
 * for the next tap and translates its reply back.
 */
#include "app/hint/ToolsHintSolver.h"

#include "tools/solver/Hint.h"

#include <nlohmann/json.hpp>

namespace bp::app {

HintAnswer ToolsHintSolver::NextButton(const LevelData& level, const BoardPosition& position) {
    HintAnswer answer;
    try {
        // The level crosses over as JSON text and is parsed again, so the two sides share no level
        // type.
        tools::Board board(tools::ParseLayout(level.ToJson().dump()));
        tools::Position p;
        for (const Vector3Int& b : position.Blocks)
            p.Blocks.push_back({b.x, b.y, b.z});
        p.HoleCounts = position.HoleCounts;
        p.WaitingWays = position.WaitingWays;
        tools::Hint hint = tools::NextTap(board, tools::StateFromPosition(board, p));
        switch (hint.Answer) {
        case tools::Hint::kButton: {
            tools::GridPos cell = board.ButtonPos(hint.Button);
            answer.Answer = HintAnswer::Button;
            answer.ButtonPosition = {cell.X, cell.Y, cell.Z};
            answer.Presses = hint.Presses;
            break;
        }
        case tools::Hint::kWon:
            answer.Answer = HintAnswer::Won;
            break;
        case tools::Hint::kNoWay:
            answer.Answer = HintAnswer::NoWay;
            break;
        // Leaves the answer at its default, which is also what a LayoutError gives.
        case tools::Hint::kUnknown:
            break;
        }
    } catch (const tools::LayoutError&) {
        // A layout beyond the model: no hint rather than a wrong one.
    }
    return answer;
}

} // namespace bp::app
