#pragma once
// A movable block and the movement rule of the puzzle: a push moves the touching row in front of
// it unless a button stands just past the row; a block that comes to rest on a belt is carried
// on, one over a hole that is not full drops in; the board's checks run when moves end.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "game/board/LevelData.h"
#include "game/board/ViewComponent.h"

namespace bp {

class PushableView : public LevelObjectView {
public:
    engine::Ref<GameObject> trailEffect;
    const PushableData* Data = nullptr;
    Vector3Int Pos;
    bp::Direction Direction = bp::Direction::North;
    bool IsMoving = false;
    engine::TweenPtr MoveTween;
    float SpawnDura1 = 0.1f;
    float SpawnDura2 = 0.1f;
    float SpawnScale1 = 1.5f;
    float SpawnScale2 = 1.5f;
    float SpawnScale3 = 0.8f;
    float SpawnDura3 = 0.1f;
    float SpawnDura4 = 0.1f;

    void SetData(const PushableData& data);
    bool IsOnBelt() const;
    bool CanMove(const Vector3Int& direction) const;
    void OnBeingPushed(const Vector3Int& direction, int32_t length, float dura, bool byPusher);
    void OnSpwan(const Vector3Int& direction);
    engine::Routine SpawnAanimCo(Vector3Int direction, bool hasOtherBlock);
    void OnPushEnd();
    void OnMoveToConsumerEnd();
    // A block put back into its cell (or hole) by an undo or a revive comes back from where its
    // earlier self stood, as a short move that ends like any other in the board's failure check.
    void Rewind(const engine::Vector3& from, float dura);
    void OnRewindEnd();
    void ShowTrail(const Vector3Int& direction);
    void HideTrail();

protected:
    void Awake() override { HideTrail(); }

private:
    void StartMove(const engine::Vector3& target, float dura, void (PushableView::*onEnd)());
};

} // namespace bp
