#include "game/board/PusherAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
#include "rules/Timing.h"

namespace bp {

namespace Tweens = engine::Tweens;

namespace {
// Game time of the last push sound, shared by every arm of one game, so arms pushing together
// sound once.
struct PushSound {
    // Far enough back that a push at time 0 still passes the 0.354 s gap.
    double LastPlayed = -100;
};

// Completes a running tween (its callback runs) and forgets it.
void CompleteAndClear(engine::TweenPtr& tween) {
    if (tween && tween->IsPlaying()) {
        // The slot is emptied before Complete because PushTween's callback is Retract, which calls
        // KillTween again; that nested call must not find the same tween.
        engine::TweenPtr running = tween;
        tween.reset();
        running->Complete();
    } else {
        tween.reset();
    }
}
} // namespace

void PusherAnimator::Awake() {
    OriginLocalPos = GetTransform()->LocalPosition();
    if (GetTransform()->ChildCount() > 0) extentor = GetTransform()->GetChild(0);
}

// Data keeps the newest record and sets how far the arm travels; Datas keeps every record for
// PushBox and CanPush. Both hold pointers, so the records must outlive the arm.
void PusherAnimator::SetData(const PusherData& data) {
    Data = &data;
    Datas.push_back(&data);
}

void PusherAnimator::AnimateExpectation(int i) {
    KillTween();
    if (extentor) extentor->SetLocalPosition({0, 0, 0});
    engine::Transform* t = GetTransform();
    // Each case moves 0.05 against the push: index 0, North, lowers z.
    switch (i) {
    case 0:
        PushExpectTween = Tweens::LocalMoveZ(t, OriginLocalPos.z - 0.05f, 0.1f);
        break;
    case 1:
        PushExpectTween = Tweens::LocalMoveX(t, OriginLocalPos.x - 0.05f, 0.1f);
        break;
    case 2:
        PushExpectTween = Tweens::LocalMoveZ(t, OriginLocalPos.z + 0.05f, 0.1f);
        break;
    case 3:
        PushExpectTween = Tweens::LocalMoveX(t, OriginLocalPos.x + 0.05f, 0.1f);
        break;
    default:
        break;
    }
}

void PusherAnimator::AnimatePush(int i, bool) {
    if (i >= 0 && i < 4 && Data) {
        KillTween();
        engine::Transform* t = GetTransform();
        engine::Ref<PusherAnimator> self = this;
        switch (i) {
        case 0:
            PushTween = Tweens::LocalMoveZ(t, OriginLocalPos.z + float(Data->Length), rules::kPushSeconds);
            break;
        case 1:
            PushTween = Tweens::LocalMoveX(t, OriginLocalPos.x + float(Data->Width), rules::kPushSeconds);
            break;
        case 2:
            PushTween = Tweens::LocalMoveZ(t, OriginLocalPos.z - float(Data->Length), rules::kPushSeconds);
            break;
        case 3:
            PushTween = Tweens::LocalMoveX(t, OriginLocalPos.x - float(Data->Width), rules::kPushSeconds);
            break;
        }
        PushTween->OnComplete([self] {
            if (self) self->Retract();
        });
        if (extentor) ExtPushTween = Tweens::LocalMoveZ(extentor.Get(), -0.55f, rules::kPushSeconds);
    }
    PushBox(i, rules::kPushSeconds);
}

void PusherAnimator::PushBox(int i, float) {
    Stage* stage = Stage::Of(this);
    if (!stage) return;
    Vector3Int dir = DirectionExt::ToVector3Int(i);
    for (const PusherData* d : Datas) {
        PushableView* block = stage->GetPushableView(Grid(d->Position) + dir);
        if (!block) continue;
        stage->SetIsPushingItem(true);
        block->OnBeingPushed(dir, d->Length, rules::kPushSeconds, true);
        double now = engine::Time::GameTime();
        double& lastSound = engine::WorldState<PushSound>().LastPlayed;
        if (now - lastSound > 0.354) {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("slid2-pitched_up", 1);
            lastSound = now;
        }
    }
}

void PusherAnimator::Retract() {
    KillTween();
    if (Stage* stage = Stage::Of(this)) stage->SetIsPushingItem(false);
    RetractTween = Tweens::LocalMove(GetTransform(), OriginLocalPos, 0.15f);
    if (extentor) ExtRetractTween = Tweens::LocalMove(extentor.Get(), {0, 0, 0}, 0.15f);
}

// The order matters: completing PushTween runs Retract, which starts RetractTween and
// ExtRetractTween. Both come later in this list and are finished too, which leaves the arm at its
// origin.
void PusherAnimator::KillTween() {
    CompleteAndClear(PushExpectTween);
    CompleteAndClear(PushTween);
    CompleteAndClear(RetractTween);
    CompleteAndClear(ExtPushTween);
    CompleteAndClear(ExtRetractTween);
}

bool PusherAnimator::CanPush(int i, const Vector3Int& pos) const {
    Vector3Int dir = DirectionExt::ToVector3Int(i);
    for (const PusherData* d : Datas)
        if (Grid(d->Position) + dir == pos) return true;
    return false;
}

} // namespace bp
