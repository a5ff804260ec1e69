#include "tools/solver/Hint.h"

namespace bp::tools {

Hint NextTap(const Board& board, const State& from, size_t maxStates) {
    Hint hint;
    // Solve tests only what taps lead to, not the start itself, so a board already won must be
    // answered here.
    if (board.IsWon(from)) {
        hint.Answer = Hint::kWon;
        return hint;
    }
    SolveOptions options;
    options.From = &from;
    options.MaxStates = maxStates;
    SolveResult r = Solve(board, options);
    hint.States = r.States;
    hint.Ms = r.Ms;
    if (r.Solvable) {
        hint.Answer = Hint::kButton;
        hint.Button = r.Solution.front();
        hint.Presses = static_cast<int>(r.Solution.size());
    } else if (r.Reason.empty() || r.Reason.starts_with("belts never")) {
        // Every position reachable from here was searched: no win is left. (A tap after which the
        // belts never rest cannot lead to a win either.)
        hint.Answer = Hint::kNoWay;
    } else {
        // A search stopped by maxStates has a reason that begins with "gave up after", so it
        // proves nothing about the positions left.
        hint.Answer = Hint::kUnknown;
        hint.Reason = r.Reason;
    }
    return hint;
}

} // namespace bp::tools
