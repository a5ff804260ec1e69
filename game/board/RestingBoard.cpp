#include "game/board/RestingBoard.h"

#include "framework/utils/EngineExtension.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"

namespace bp {

namespace {

// A block lies in a hole on the hole's floor, or on the blocks already in it.
constexpr float kOnHoleFloor = 0.18f;

int ButtonAt(const Stage& stage, const Vector3Int& cell) {
    for (size_t b = 0; b < stage.Buttons.size(); ++b)
        if (stage.Buttons[b]->Data && Grid(stage.Buttons[b]->Data->Position) == cell)
            return static_cast<int>(b);
    return -1;
}

bool InHole(const Vector3Int& pos) {
    return pos.y < levelformat::kBlockLayer; // a hole's blocks lie one lower
}

// The Direction of each block still waiting in the button, in the order it releases them.
std::vector<int> WaitingWays(const ButtonPusherView& button) {
    std::vector<int> ways;
    for (const PushableView* waiting : button.m_preSpawnPushables)
        ways.push_back(static_cast<int>(waiting->Direction));
    return ways;
}

} // namespace

bool IsAtRest(const Stage& stage) {
    if (stage.IsPushingItem()) return false;
    for (const PushableView* block : stage.Pushables)
        if (block->IsMoving) return false;
    return true;
}

std::optional<RestingBoard> CaptureRest(const Stage& stage) {
    const LevelData* level = stage.CurrentLevelData();
    if (!level || !IsAtRest(stage)) return std::nullopt;
    RestingBoard p;
    const size_t layoutBlocks = level->PushablesData.size();
    for (size_t i = 0; i < stage.Pushables.size(); ++i) {
        const PushableView* block = stage.Pushables[i];
        RestingBlock b{block->Pos};
        if (i >= layoutBlocks) {
            // A dispensed block starts in its button's cell: its record names the button.
            b.Button = block->Data ? ButtonAt(stage, Grid(block->Data->Position)) : -1;
            b.Way = static_cast<int>(block->Direction);
        }
        b.Low = InHole(block->Pos) && block->GetTransform()->Position().y < kOnHoleFloor;
        p.Blocks.push_back(b);
    }
    for (const ConsumerView* hole : stage.Consumers)
        p.HoleCounts.push_back(hole->blockCount);
    for (const ButtonPusherView* button : stage.Buttons) {
        p.WaitingWays.push_back(WaitingWays(*button));
        p.Dispenses.push_back(button->m_clickSpawnCount);
    }
    return p;
}

bool ApplyRest(Stage& stage, const RestingBoard& position) {
    const LevelData* level = stage.CurrentLevelData();
    if (!level || position.HoleCounts.size() != stage.Consumers.size() ||
        position.Dispenses.size() != stage.Buttons.size())
        return false;
    const size_t layoutBlocks = level->PushablesData.size();
    if (position.Blocks.size() < layoutBlocks || stage.Pushables.size() != layoutBlocks) return false;
    for (size_t i = layoutBlocks; i < position.Blocks.size(); ++i) {
        const RestingBlock& b = position.Blocks[i];
        if (b.Button < 0 || b.Button >= static_cast<int>(stage.Buttons.size())) return false;
        ButtonPusherView* button = stage.Buttons[static_cast<size_t>(b.Button)];
        PushableView* block = button->NextWaiting(static_cast<bp::Direction>(b.Way));
        if (!block) return false;
        button->TakeWaiting(block);
        // Out of its dispenser, a block has its full size (the dispense animation ends there).
        block->GetTransform()->SetLocalScale({1, 1, 1});
    }
    for (size_t i = 0; i < position.Blocks.size(); ++i) {
        const RestingBlock& b = position.Blocks[i];
        PushableView* block = stage.Pushables[i];
        block->Pos = b.Pos;
        block->IsMoving = false;
        engine::Vector3 world = b.Pos.ToVector3();
        if (InHole(b.Pos)) {
            const ConsumerView* hole = stage.GetConsumerView(EngineExtension::XZ(b.Pos));
            if (hole) world = hole->Pos.ToVector3() + engine::Vector3{0, b.Low ? 0.f : 0.36f, 0};
        }
        block->GetTransform()->SetPosition(world);
    }
    for (size_t h = 0; h < stage.Consumers.size(); ++h) {
        stage.Consumers[h]->blockCount = position.HoleCounts[h];
        stage.Consumers[h]->fxPlayed = position.HoleCounts[h];
    }
    bool fits = position.WaitingWays.size() == stage.Buttons.size();
    for (size_t b = 0; b < stage.Buttons.size(); ++b) {
        ButtonPusherView* button = stage.Buttons[b];
        button->SetDispenses(position.Dispenses[b]);
        if (!fits) continue;
        fits = WaitingWays(*button) == position.WaitingWays[b];
    }
    return fits;
}

} // namespace bp
