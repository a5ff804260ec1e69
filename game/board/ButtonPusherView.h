#pragma once
// A button on the board: pressed on touch, fired on release. Its active body's arms push the
// blocks in front of them; a dispenser button also pushes out one waiting block per dispenser
// and release while it holds any. It occupies one or two cells that blocks cannot enter.

#include "engine/core/Object.h"
#include "game/board/LevelData.h"
#include "game/board/ViewComponent.h"

#include <memory>
#include <vector>

namespace engine {
class Label;
class MeshRenderer;
} // namespace engine

namespace bp {

class PushersAnimator;
class PushableView;

class ButtonPusherView : public LevelObjectView {
public:
    engine::Ref<GameObject> singleMode;
    engine::Ref<GameObject> dualModeV; // two cells along z: the button's and the one North of it
    engine::Ref<GameObject> dualModeH; // two cells along x: the button's and the one East of it
    engine::Ref<PushersAnimator> _pushersAnimator;
    engine::Ref<engine::Label> AmountDisplay;
    engine::Ref<engine::MeshRenderer> ButtonMesh;
    const ButtonData* Data = nullptr;
    std::vector<PushableView*> m_preSpawnPushables;
    float SpawnScaleH = 0.684f;
    float SpawnScaleV = 1.0f;
    float SpawnScaleY = 0.675f;
    float SpawnOffsetY = 0.06099999f;
    float SpawnOffset = -0.04699993f;
    int32_t m_clickSpawnCount = 0;

    void SetData(const ButtonData& data);
    bool ContainPos(const Vector3Int& pos) const;
    bool CanPush(const Vector3Int& pos) const;
    bool HasBlockToSpawn() const { return !m_preSpawnPushables.empty(); }
    static void CheckDualPush(const std::vector<PusherData>& allPushers, bool& isDual, bool& isH);
    void SetupPush(const ButtonData& data);
    void SetupBlockInit(PushableView* block, bp::Direction dir);
    // The first waiting block that leaves in this direction, or null.
    PushableView* NextWaiting(bp::Direction dir) const;
    // Takes a waiting block out of the button onto the board's list; the cap greys with the last.
    void TakeWaiting(PushableView* block);
    // The counter after this many releases that dispensed.
    void SetDispenses(int32_t releases);

    // A touch went down on the button: its arms go down.
    void OnButtonPressed();
    // The touch was lifted: the button fires.
    void OnButtonReleased();

private:
    // Records of the blocks made for the dispensers; the blocks point at them.
    std::vector<std::unique_ptr<PushableData>> m_spawnData;
};

} // namespace bp
