#include "game/board/BoardReplay.h"

#include "levelformat/LayoutFormat.h"
#include "rules/Position.h"

#include <algorithm>

namespace bp {

namespace {

using levelformat::kBlockLayer;

// The board as a level starts: the layout's blocks, and each dispenser's blocks waiting in its
// button in the order the button makes them.
RestingBoard StartOf(const LevelData& level) {
    RestingBoard start;
    for (const PushableData& block : level.PushablesData)
        start.Blocks.push_back({Grid(block.Position)});
    start.HoleCounts.assign(level.ConsumerData.size(), 0);
    for (const ButtonData& button : level.ButtonData) {
        std::vector<int> ways;
        for (const DispenserData& dispenser : button.Dispensers)
            for (int n = 0; n < button.Charges; ++n)
                ways.push_back(static_cast<int>(DirectionExt::ToDirection(Grid(dispenser.Direction))));
        start.WaitingWays.push_back(std::move(ways));
    }
    start.Dispenses.assign(level.ButtonData.size(), 0);
    return start;
}

} // namespace

rules::State ModelStateOf(const rules::Board& board, const RestingBoard& rest) {
    rules::Position p;
    for (const RestingBlock& b : rest.Blocks)
        p.Blocks.push_back(CellOf(b.Pos));
    p.HoleCounts = rest.HoleCounts;
    p.WaitingWays = rest.WaitingWays;
    return rules::StateFromPosition(board, p);
}

std::optional<RestingBoard> PlayPresses(const LevelData& level, const RestingBoard* from,
                                        const std::vector<int>& presses) {
    try {
        rules::Board board(level); // the board's own layout records, as the model reads them
        RestingBoard rest = from ? *from : StartOf(level);
        if (rest.WaitingWays.size() != level.ButtonData.size() ||
            rest.Dispenses.size() != level.ButtonData.size())
            return std::nullopt;
        rules::State state = ModelStateOf(board, rest);
        // Which block of the board's list each block of the model's state is.
        std::vector<size_t> onLayer;
        for (size_t i = 0; i < rest.Blocks.size(); ++i)
            if (rest.Blocks[i].Pos.y == kBlockLayer) onLayer.push_back(i);
        for (int button : presses) {
            if (button < 0 || button >= board.NumButtons()) return std::nullopt;
            rules::State next;
            rules::PressTrace trace;
            rules::Outcome outcome = board.Press(state, button, next, {}, nullptr, &trace);
            if (outcome == rules::Outcome::Unchanged) continue;
            if (outcome == rules::Outcome::NeverRests) return std::nullopt;
            const rules::Cell cell = board.ButtonPos(button);
            std::vector<size_t> stillOnLayer;
            bool dispensed = false;
            for (size_t k = 0; k < trace.Blocks.size(); ++k) {
                const rules::PressTrace::Block& t = trace.Blocks[k];
                if (k >= onLayer.size()) {
                    // Dispensed by this press: it joins the list as it leaves its button.
                    auto& waiting = rest.WaitingWays[static_cast<size_t>(button)];
                    auto it = std::find(waiting.begin(), waiting.end(), t.Way);
                    if (it == waiting.end()) return std::nullopt;
                    waiting.erase(it);
                    rest.Blocks.push_back({{cell.X, cell.Y, cell.Z}, button, t.Way});
                    onLayer.push_back(rest.Blocks.size() - 1);
                    dispensed = true;
                }
                RestingBlock& block = rest.Blocks[onLayer[k]];
                if (t.InHole >= 0) {
                    // The first block of a hole for more than one rests on its floor.
                    block.Pos = {t.X, kBlockLayer - 1, t.Z};
                    block.Low = t.InHole == 0 && board.HoleAmount(board.HoleAt(t.X, t.Z)) != 1;
                } else {
                    block.Pos = {t.X, kBlockLayer, t.Z};
                    stillOnLayer.push_back(onLayer[k]);
                }
            }
            if (dispensed) ++rest.Dispenses[static_cast<size_t>(button)];
            for (size_t h = 0; h < rest.HoleCounts.size(); ++h)
                rest.HoleCounts[h] = next.HoleCount[h];
            onLayer = std::move(stillOnLayer);
            state = next;
        }
        return rest;
    } catch (const rules::LayoutError&) {
        // A layout or position beyond the model: the history keeps the board's own positions.
        return std::nullopt;
    }
}

} // namespace bp
