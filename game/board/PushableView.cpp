#include "game/board/PushableView.h"

#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "framework/utils/EngineExtension.h"
#include "framework/utils/TransformExtension.h"
#include "game/board/ConsumerView.h"
#include "game/board/ConveyorBeltView.h"
#include "game/board/Stage.h"
#include "rules/Timing.h"

namespace bp {

namespace {
void ReportBelts(const Stage& stage, bool running) {
    if (BoardListener* listener = stage.Listener()) listener->OnBeltsRunning(running);
}
} // namespace

void PushableView::SetData(const PushableData& data) {
    Data = &data;
    Pos = Grid(data.Position);
    GetTransform()->SetPosition(Pos.ToVector3());
    engine::Instantiate(engine::Resources::Load<engine::Template>("BlockSkin/BlockSkin1"), GetTransform());
}

bool PushableView::IsOnBelt() const {
    Stage* stage = Stage::Of(this);
    return stage && stage->GetBeltView(EngineExtension::XZ(Pos)) != nullptr;
}

// Follows the touching blocks to the last one and tests the cell past it: with blocks at x = 2, 3
// and 4 pushed East, only x = 5 is tested. The direction must not be zero, or the walk would find
// the same block without end.
bool PushableView::CanMove(const Vector3Int& direction) const {
    Stage* stage = Stage::Of(this);
    if (!stage) return false;
    const PushableView* front = this;
    while (const PushableView* next = stage->GetPushableView(front->Pos + direction))
        front = next;
    return !stage->HasObstacle(front->Pos + direction);
}

void PushableView::StartMove(const engine::Vector3& target, float dura, void (PushableView::*onEnd)()) {
    // Tested when the tween ends, as the block may have been destroyed by then.
    engine::Ref<PushableView> self = this;
    MoveTween = engine::Tweens::LocalMove(GetTransform(), target, dura);
    MoveTween->OnComplete([self, onEnd] {
        if (self) (self.Get()->*onEnd)();
    });
}

void PushableView::OnBeingPushed(const Vector3Int& direction, int32_t length, float dura, bool byPusher) {
    if (!CanMove(direction)) return;
    Vector3Int target = Pos + direction * length;
    if (MoveTween && MoveTween->IsPlaying()) {
        MoveTween->Kill();
        MoveTween.reset();
    }
    StartMove(target.ToVector3(), dura, &PushableView::OnPushEnd);
    if (Stage* stage = Stage::Of(this))
        if (PushableView* ahead = stage->GetPushableView(Pos + direction))
            ahead->OnBeingPushed(direction, length, dura, byPusher);
    Pos = target;
    IsMoving = true;
    if (byPusher) ShowTrail(direction);
}

void PushableView::OnSpwan(const Vector3Int& direction) {
    Stage* stage = Stage::Of(this);
    Vector3Int b = Pos + direction;
    PushableView* ahead = stage ? stage->GetPushableView(b) : nullptr;
    if (MoveTween && MoveTween->IsPlaying()) MoveTween->Kill();
    if (ahead) {
        StartMove(b.ToVector3(), rules::kDispenseIntoBlockSeconds, &PushableView::OnPushEnd);
        ahead->OnBeingPushed(direction, 1, rules::kDispenseIntoBlockSeconds, false);
    } else {
        StartMove(b.ToVector3(), rules::kDispenseSeconds, &PushableView::OnPushEnd);
    }
    StartRoutine(SpawnAanimCo(direction, false));
    Pos = b;
    IsMoving = true;
}

// The direction is taken by value because the routine goes on after the caller's reference may be
// gone. With the default values the block stretches along its path to 1.5 in 0.1 s, then shrinks
// to 0.8 while widening to 1.5, then returns to 1 on both axes.
engine::Routine PushableView::SpawnAanimCo(Vector3Int direction, bool) {
    namespace Tweens = engine::Tweens;
    engine::Transform* t = GetTransform();
    bp::Direction d = DirectionExt::ToDirection(direction);
    bool alongZ = d == bp::Direction::North || d == bp::Direction::South;
    auto along = [&](float v, float dura) {
        return alongZ ? Tweens::ScaleZ(t, v, dura) : Tweens::ScaleX(t, v, dura);
    };
    auto cross = [&](float v, float dura) {
        return alongZ ? Tweens::ScaleX(t, v, dura) : Tweens::ScaleZ(t, v, dura);
    };

    Tweens::ScaleY(t, 1, SpawnDura1 + SpawnDura3);
    along(SpawnScale1, SpawnDura1);
    co_await engine::Seconds(SpawnDura1);

    along(1, SpawnDura2);
    cross(SpawnScale2, SpawnDura3);
    along(SpawnScale3, SpawnDura3); // started last, so it wins the along axis every frame
    co_await engine::Seconds(SpawnDura3);

    cross(1, SpawnDura4);
    along(1, SpawnDura4);
    // The last two tweens outlast the routine; nothing here waits for them.
    co_await engine::NextFrame();
}

void PushableView::OnPushEnd() {
    HideTrail();
    IsMoving = false;
    Stage* stage = Stage::Of(this);
    if (!stage) return;
    stage->SetIsPushingItem(false);
    engine::Vector2Int key = EngineExtension::XZ(Pos);
    if (ConsumerView* hole = stage->GetConsumerView(key)) {
        if (hole->Full()) {
            stage->CheckFail();
        } else {
            engine::Vector3 target = hole->GetBoxPos();
            Pos = Pos - Vector3Int{0, 1, 0};
            IsMoving = true;
            StartMove(target, rules::kDropSeconds, &PushableView::OnMoveToConsumerEnd);
            hole->CatchBlock();
        }
        bool anyOnBelt = false;
        for (const PushableView* p : stage->Pushables)
            anyOnBelt = anyOnBelt || p->IsOnBelt();
        if (!anyOnBelt) ReportBelts(*stage, false);
        return;
    }
    if (ConveyorBeltView* belt = stage->GetBeltView(key)) {
        OnBeingPushed(DirectionExt::ToVector3Int(belt->Data->Direction), 1, rules::kBeltStepSeconds, false);
        ReportBelts(*stage, true);
        return;
    }
    ReportBelts(*stage, false);
    stage->CheckFail();
}

void PushableView::OnMoveToConsumerEnd() {
    IsMoving = false;
    Stage* stage = Stage::Of(this);
    if (!stage) return;
    if (ConsumerView* hole = stage->GetConsumerView(EngineExtension::XZ(Pos))) hole->OnConsumer();
    stage->CheckFail();
}

void PushableView::Rewind(const engine::Vector3& from, float dura) {
    const engine::Vector3 target = GetTransform()->Position();
    if ((target - from).SqrMagnitude() < 1e-8f) return;
    GetTransform()->SetPosition(from);
    StartMove(target, dura, &PushableView::OnRewindEnd);
    IsMoving = true;
}

void PushableView::OnRewindEnd() {
    IsMoving = false;
    if (Stage* stage = Stage::Of(this)) stage->CheckFail();
}

void PushableView::ShowTrail(const Vector3Int& direction) {
    if (!trailEffect) return;
    trailEffect->SetActive(true);
    engine::Transform* t = trailEffect->GetTransform();
    // Clears the offset of an earlier push along the other axis, as the switch sets a single axis.
    // The trail sits behind the block: a push North puts it at z −0.45.
    t->SetLocalPosition({0, 0, 0});
    t->SetForward(direction.ToVector3(), engine::Vector3::Up());
    switch (DirectionExt::ToDirection(direction)) {
    case bp::Direction::North:
        TransformExtension::SetLocalZ(t, -0.45f);
        break;
    case bp::Direction::East:
        TransformExtension::SetLocalX(t, -0.45f);
        break;
    case bp::Direction::South:
        TransformExtension::SetLocalZ(t, 0.45f);
        break;
    case bp::Direction::West:
        TransformExtension::SetLocalX(t, 0.45f);
        break;
    }
}

void PushableView::HideTrail() {
    if (trailEffect) trailEffect->SetActive(false);
}

} // namespace bp
