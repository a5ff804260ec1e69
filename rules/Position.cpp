#include "rules/Position.h"

#include <string>

namespace bp::rules {

State StateFromPosition(const Board& board, const Position& position) {
    State s;
    for (const Cell& p : position.Blocks) {
        if (p.Y != levelformat::kBlockLayer) continue; // in a hole: counted by it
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

Position PositionOf(const Board& board, const State& state) {
    Position p;
    for (int i = 0; i < state.NumBlocks; ++i)
        p.Blocks.push_back({state.X[i], levelformat::kBlockLayer, state.Z[i]});
    for (int h = 0; h < board.NumHoles(); ++h)
        p.HoleCounts.push_back(state.HoleCount[h]);
    p.WaitingWays.resize(static_cast<size_t>(board.NumButtons()));
    for (int b = 0; b < board.NumButtons(); ++b)
        for (int d = 0; d < 4; ++d)
            if (int slot = board.SlotOf(b, d); slot >= 0)
                p.WaitingWays[static_cast<size_t>(b)].insert(p.WaitingWays[static_cast<size_t>(b)].end(),
                                                             state.Waiting[slot], d);
    return p;
}

} // namespace bp::rules
