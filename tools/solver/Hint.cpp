/*
 * Turns a position taken from a game into a solver State and finds the next tap from it.
 * StateFromPosition checks the position against the board and throws LayoutError where the two do
 * not fit; its result is what NextTap takes as its start. NextTap runs one Solve from there and
 * sorts the result into won, a button to tap, no way left, or unknown.
 */
#include "tools/solver/Hint.h"

namespace bp::tools {

// Blocks keep their list order, which decides the block a lookup finds in a shared cell. Lists
// shorter than the board's are accepted: holes and slots they leave out stay at zero.
State StateFromPosition(const Board& board, const Position& position) {
    State s;
    for (const GridPos& p : position.Blocks) {
        if (p.Y != 1) continue; // in a hole: counted by it
        if (!Board::InGrid(p.X, p.Z)) throw LayoutError("a block lies outside the modelled range");
        if (s.NumBlocks >= kMaxBlocks) throw LayoutError("more blocks than the model holds");
        s.X[s.NumBlocks] = static_cast<int8_t>(p.X);
        s.Z[s.NumBlocks] = static_cast<int8_t>(p.Z);
        ++s.NumBlocks;
    }
    if (static_cast<int>(position.HoleCounts.size()) > board.NumHoles())
        throw LayoutError("the position has more holes than the layout");
    for (size_t h = 0; h < position.HoleCounts.size(); ++h) {
        int count = position.HoleCounts[h];
        if (count < 0 || count > 255)
            throw LayoutError("hole " + std::to_string(h) + " has a count out of range");
        s.HoleCount[h] = static_cast<uint8_t>(count);
    }
    if (static_cast<int>(position.WaitingWays.size()) > board.NumButtons())
        throw LayoutError("the position has more buttons than the layout");
    for (size_t b = 0; b < position.WaitingWays.size(); ++b)
        for (int direction : position.WaitingWays[b]) {
            int slot = board.SlotOf(static_cast<int>(b), direction);
            if (slot < 0)
                throw LayoutError("button " + std::to_string(b) + " has no dispenser facing direction " +
                                  std::to_string(direction));
            ++s.Waiting[slot];
        }
    return s;
}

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
