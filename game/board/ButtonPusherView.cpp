#include "game/board/ButtonPusherView.h"

#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "framework/audio/AudioManager.h"
#include "framework/utils/TransformExtension.h"
#include "game/board/PushableView.h"
#include "game/board/PusherAnimator.h"
#include "game/board/PushersAnimator.h"
#include "game/board/Stage.h"

#include <algorithm>
#include <string>

namespace bp {

using TE = TransformExtension;

namespace {
bool IsActive(const engine::Ref<GameObject>& obj) {
    return obj && obj->ActiveSelf();
}
} // namespace

void ButtonPusherView::SetData(const ButtonData& data) {
    Data = &data;
    GetTransform()->SetPosition(Grid(data.Position).ToVector3());
    SetupPush(data);
    Stage* stage = Stage::Of(this);
    if (data.Charges > 0 && stage) {
        for (const DispenserData& dispenser : data.Dispensers)
            for (int n = 0; n < data.Charges; ++n) {
                auto* block =
                    engine::Instantiate<PushableView>(stage->PushableTemplate, stage->GetTransform());
                if (!block) continue;
                m_spawnData.push_back(std::make_unique<PushableData>(PushableData{data.Position}));
                block->SetData(*m_spawnData.back());
                m_preSpawnPushables.push_back(block);
                block->Direction = DirectionExt::ToDirection(Grid(dispenser.Direction));
                SetupBlockInit(block, block->Direction);
            }
    }
    m_clickSpawnCount = 0;
    if (AmountDisplay)
        AmountDisplay->SetText(data.Charges > 0 ? std::to_string(data.Charges) : std::string());
}

void ButtonPusherView::CheckDualPush(const std::vector<PusherData>& allPushers, bool& isDual, bool& isH) {
    int count[4] = {0, 0, 0, 0};
    for (const PusherData& p : allPushers)
        ++count[static_cast<int>(DirectionExt::ToDirection(Grid(p.Direction)))];
    if (count[0] > 1 || count[2] > 1) {
        isDual = true;
        isH = true;
        return;
    }
    isDual = count[1] > 1 || count[3] > 1;
    isH = false;
}

void ButtonPusherView::SetupPush(const ButtonData& data) {
    bool isDual = false, isH = false;
    CheckDualPush(data.Pushers, isDual, isH);
    engine::Ref<GameObject> active = isDual ? (isH ? dualModeH : dualModeV) : singleMode;
    // Switches off the bodies not chosen, as ContainPos reads the mode back from which one is
    // active. If the chosen body is missing, no animator is set and the callers skip the arms.
    for (const auto& body : {singleMode, dualModeV, dualModeH})
        if (body) body->SetActive(body == active);
    _pushersAnimator = active ? active->GetComponent<PushersAnimator>() : nullptr;
    if (_pushersAnimator) _pushersAnimator->Setup(data.Pushers);
}

bool ButtonPusherView::ContainPos(const Vector3Int& pos) const {
    if (!Data) return false;
    const Vector3Int at = Grid(Data->Position);
    if (IsActive(dualModeH)) return pos == at + Stage::East || pos == at;
    if (IsActive(dualModeV)) return pos == at + Stage::North || pos == at;
    return pos == at;
}

bool ButtonPusherView::CanPush(const Vector3Int& pos) const {
    if (!_pushersAnimator) return false;
    const auto& arms = _pushersAnimator->pushers;
    // Inactive arms don't count. The arm's index goes into its CanPush, so the order of the list
    // matters.
    for (size_t i = 0; i < arms.size(); ++i)
        if (arms[i] && arms[i]->GetGameObject()->ActiveSelf() && arms[i]->CanPush(static_cast<int>(i), pos))
            return true;
    return false;
}

void ButtonPusherView::OnButtonPressed() {
    if (_pushersAnimator) _pushersAnimator->PlayDownAnimation();
}

void ButtonPusherView::OnButtonReleased() {
    Stage* stage = Stage::Of(this);
    if (!stage || !Data) return;
    if (BoardListener* listener = stage->Listener())
        listener->OnButtonReleased(*this, stage->IsPushingItem());
    if (_pushersAnimator) _pushersAnimator->PlayUpAnimation(stage->IsPushingItem());

    bool dispensed = false;
    for (const DispenserData& dispenser : Data->Dispensers) {
        if (m_preSpawnPushables.empty()) break;
        const Vector3Int way = Grid(dispenser.Direction);
        PushableView* block = NextWaiting(DirectionExt::ToDirection(way));
        if (!block || !block->CanMove(way)) continue;
        TakeWaiting(block);
        stage->SetIsPushingItem(true);
        block->OnSpwan(way);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("BoxSpawnSfx", 1);
        dispensed = true;
    }
    if (dispensed) SetDispenses(m_clickSpawnCount + 1);
}

PushableView* ButtonPusherView::NextWaiting(bp::Direction dir) const {
    auto it = std::find_if(m_preSpawnPushables.begin(), m_preSpawnPushables.end(),
                           [dir](const PushableView* b) { return b->Direction == dir; });
    return it == m_preSpawnPushables.end() ? nullptr : *it;
}

void ButtonPusherView::TakeWaiting(PushableView* block) {
    auto it = std::find(m_preSpawnPushables.begin(), m_preSpawnPushables.end(), block);
    if (it == m_preSpawnPushables.end()) return;
    m_preSpawnPushables.erase(it);
    if (Stage* stage = Stage::Of(this)) stage->Pushables.push_back(block);
    // The cap's material belongs to this button alone (each copy of the template makes its own,
    // shared by the caps of its three bodies), so every body's cap turns grey.
    if (m_preSpawnPushables.empty() && ButtonMesh)
        ButtonMesh->SharedMaterial(0)->Color = engine::Color::Hex(0x555555);
}

void ButtonPusherView::SetDispenses(int32_t releases) {
    m_clickSpawnCount = releases;
    int remaining = Data ? Data->Charges - m_clickSpawnCount : 0;
    if (AmountDisplay) AmountDisplay->SetText(remaining > 0 ? std::to_string(remaining) : std::string());
}

// Gives a waiting block its starting scale and place for its direction: SpawnScaleV applies along
// the axis of travel and SpawnScaleH across it, so x and z swap between North/South and East/West.
// The offsets add to the current position, so a second call would shift the block again.
void ButtonPusherView::SetupBlockInit(PushableView* block, bp::Direction dir) {
    engine::Transform* t = block->GetTransform();
    TE::SetScaleY(t, SpawnScaleY);
    switch (dir) {
    case bp::Direction::North:
        TE::SetScaleX(t, SpawnScaleH);
        TE::SetScaleZ(t, SpawnScaleV);
        TE::SetWorldYOffset(t, SpawnOffsetY);
        // The sideways shift runs against the direction of travel, here toward -z for a block that
        // will move north, so the block starts behind the button's centre.
        TE::SetWorldZOffset(t, -SpawnOffset);
        break;
    case bp::Direction::East:
        TE::SetScaleX(t, SpawnScaleV);
        TE::SetScaleZ(t, SpawnScaleH);
        TE::SetWorldYOffset(t, SpawnOffsetY);
        TE::SetWorldXOffset(t, -SpawnOffset);
        break;
    case bp::Direction::South:
        TE::SetScaleX(t, SpawnScaleH);
        TE::SetScaleZ(t, SpawnScaleV);
        TE::SetWorldYOffset(t, SpawnOffsetY);
        TE::SetWorldZOffset(t, SpawnOffset);
        break;
    case bp::Direction::West:
        TE::SetScaleX(t, SpawnScaleV);
        TE::SetScaleZ(t, SpawnScaleH);
        TE::SetWorldYOffset(t, SpawnOffsetY);
        TE::SetWorldXOffset(t, SpawnOffset);
        break;
    }
}

} // namespace bp
