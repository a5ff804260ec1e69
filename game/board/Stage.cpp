#include "game/board/Stage.h"

#include "engine/core/Log.h"
#include "framework/utils/EngineExtension.h"
#include "framework/utils/TransformExtension.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/ConveyorBeltView.h"
#include "game/board/PushableView.h"
#include "rules/Timing.h"

#include <limits>
#include <utility>

namespace bp {

namespace {
template <class T> T* Copy(const engine::TemplateRef& tmpl, engine::Transform* parent) {
    return engine::Instantiate<T>(tmpl, parent);
}
} // namespace

void Stage::LoadStage(std::shared_ptr<const LevelData> levelData, const std::string& sourcePath) {
    CancelInvoke("DoFail");
    engine::Log::Info("LoadStage");
    if (BoardListener* listener = Listener(); listener && levelData) listener->OnBoardLoading(*levelData);
    m_isPushingItem = false;
    TransformExtension::DestroyChildren(GetTransform());
    Floors.clear();
    Buttons.clear();
    Pushables.clear();
    Consumers.clear();
    Belts.clear();
    m_previousLevelData = std::move(m_levelData);
    m_levelData = std::move(levelData);
    if (!m_levelData) {
        engine::Log::Error("Level layout missing or unreadable: " +
                           (sourcePath.empty() ? std::string("(unknown)") : sourcePath) +
                           "; the board stays empty");
        return;
    }
    engine::Transform* self = GetTransform();
    for (const ButtonData& data : m_levelData->ButtonData) {
        const auto& tmpl = data.Dispensers.empty() ? ButtonPusherTemplate : ButtonDispenserTemplate;
        auto* button = Copy<ButtonPusherView>(tmpl, self);
        button->SetData(data);
        Buttons.push_back(button);
    }
    for (const BeltData& data : m_levelData->BeltData) {
        auto* belt = Copy<ConveyorBeltView>(BeltTemplate, self);
        belt->SetData(data);
        Belts.push_back(belt);
    }
    for (const PushableData& data : m_levelData->PushablesData) {
        auto* block = Copy<PushableView>(PushableTemplate, self);
        block->SetData(data);
        Pushables.push_back(block);
    }
    for (const ConsumerData& data : m_levelData->ConsumerData) {
        auto* hole = Copy<ConsumerView>(ConsumerTemplate, self);
        hole->SetData(data);
        Floors[EngineExtension::XZ(Grid(data.Position))] = hole;
        Consumers.push_back(hole);
    }
    for (int x = GrideStartPos.x; x < GrideStartPos.x + GridSize.x; ++x)
        for (int z = GrideStartPos.z; z < GrideStartPos.z + GridSize.z; ++z) {
            engine::Vector2Int key{x, z};
            if (Floors.count(key)) continue;
            auto* floor = Copy<FloorView>(FloorTemplate, self);
            floor->GetTransform()->SetPosition({float(x), 0, float(z)});
            Floors[key] = floor;
        }
}

void Stage::SetListener(engine::InterfaceRef<BoardListener> listener) {
    m_listener = std::move(listener);
    if (m_listener)
        s_inPlay = this;
    else if (s_inPlay.Get() == this)
        s_inPlay.Reset();
}

Stage* Stage::Of(const engine::Component* piece) {
    Stage* stage = s_inPlay.Get();
    if (!stage || !stage->Listener() || !piece) return nullptr;
    const engine::Transform* board = stage->GetTransform();
    for (const engine::Transform* t = piece->GetTransform(); t; t = t->Parent()) {
        if (t == board) return stage;
        if (t->GetGameObject()->IsMarkedForDestroy()) return nullptr;
    }
    return nullptr;
}

float Stage::GetCenterX() const {
    float min = std::numeric_limits<float>::max();
    float max = -min;
    auto take = [&](const levelformat::Cell& p) {
        min = std::min(min, float(p.X));
        max = std::max(max, float(p.X));
    };
    for (const ButtonPusherView* b : Buttons)
        take(b->Data->Position);
    for (const PushableView* p : Pushables)
        take(p->Data->Position);
    for (const ConsumerView* c : Consumers)
        take(c->Data->Position);
    for (const ConveyorBeltView* b : Belts)
        take(b->Data->Position);
    if (min > max) return 0;
    return (min + max) * 0.5f;
}

// Buttons alone count as obstacles here; a block in the cell has to be looked up with
// GetPushableView.
bool Stage::HasObstacle(const Vector3Int& pos) const {
    for (const ButtonPusherView* b : Buttons)
        if (b->ContainPos(pos)) return true;
    return false;
}

// Compares height as well as column, unlike the hole and belt lookups below, so stacked blocks are
// told apart.
PushableView* Stage::GetPushableView(const Vector3Int& pos) const {
    for (PushableView* p : Pushables)
        if (p->Pos == pos) return p;
    return nullptr;
}

ConsumerView* Stage::GetConsumerView(const engine::Vector2Int& key) const {
    for (ConsumerView* c : Consumers)
        if (EngineExtension::XZ(Grid(c->Data->Position)) == key) return c;
    return nullptr;
}

ConveyorBeltView* Stage::GetBeltView(const engine::Vector2Int& key) const {
    for (ConveyorBeltView* b : Belts)
        if (EngineExtension::XZ(Grid(b->Data->Position)) == key) return b;
    return nullptr;
}

bool Stage::CanBlockBePushed(const PushableView* block) const {
    if (GetBeltView(EngineExtension::XZ(block->Pos))) return true;
    for (const ButtonPusherView* b : Buttons)
        if (b->CanPush(block->Pos)) return true;
    return false;
}

// Counts the blocks in the hole's column at any height. With Amount 2, two blocks there are both
// filled, but a third makes the answer false for all three.
bool Stage::IsBlockFilled(const PushableView* block) const {
    engine::Vector2Int key = EngineExtension::XZ(block->Pos);
    const ConsumerView* hole = GetConsumerView(key);
    if (!hole) return false;
    int count = 0;
    for (const PushableView* p : Pushables)
        if (EngineExtension::XZ(p->Pos) == key) ++count;
    return count <= hole->Amount;
}

void Stage::CheckSuccess() {
    for (const ConsumerView* c : Consumers)
        if (!c->Full()) return;
    if (BoardListener* listener = Listener()) listener->OnBoardWon();
}

void Stage::CheckFail() {
    for (const ButtonPusherView* b : Buttons)
        if (b->HasBlockToSpawn()) return;
    for (const PushableView* p : Pushables)
        if (p->IsMoving) return;
    bool canPush = false;
    bool allFilled = true;
    for (const PushableView* p : Pushables) {
        canPush = canPush || CanBlockBePushed(p);
        allFilled = allFilled && IsBlockFilled(p);
    }
    if (!canPush && !allFilled) Invoke("DoFail", rules::kFailReportSeconds, [this] { DoFail(); });
}

void Stage::DoFail() {
    if (BoardListener* listener = Listener()) listener->OnBoardLost();
}

} // namespace bp
