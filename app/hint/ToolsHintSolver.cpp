#include "app/hint/ToolsHintSolver.h"

#include "game/board/BoardReplay.h"
#include "tools/solver/Hint.h"

namespace bp::app {

HintAnswer ToolsHintSolver::NextButton(const LevelData& level, const RestingBoard& position) {
    HintAnswer answer;
    try {
        // The board's layout is the model's own record: no copy, no round trip through its file form.
        rules::Board board(level);
        tools::Hint hint = tools::NextTap(board, ModelStateOf(board, position));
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
