#include "app/hint/ToolsHintSolver.h"

#include "tools/solver/Hint.h"

namespace bp::app {

HintAnswer ToolsHintSolver::NextButton(const LevelData& level, const BoardPosition& position) {
    HintAnswer answer;
    try {
        // The board's layout is the model's own record: no copy, no round trip through its file form.
        rules::Board board(level);
        rules::Position p;
        for (const Vector3Int& b : position.Blocks)
            p.Blocks.push_back(CellOf(b));
        p.HoleCounts = position.HoleCounts;
        p.WaitingWays = position.WaitingWays;
        tools::Hint hint = tools::NextTap(board, rules::StateFromPosition(board, p));
        switch (hint.Answer) {
        case tools::Hint::kButton:
            answer.Answer = HintAnswer::Button;
            answer.ButtonPosition = Grid(board.ButtonPos(hint.Button));
            answer.Presses = hint.Presses;
            break;
        case tools::Hint::kWon:
            answer.Answer = HintAnswer::Won;
            break;
        case tools::Hint::kNoWay:
            answer.Answer = HintAnswer::NoWay;
            break;
        case tools::Hint::kUnknown:
            break;
        }
    } catch (const levelformat::LayoutError&) {
        // A position beyond the model: no hint rather than a wrong one.
    }
    return answer;
}

} // namespace bp::app
