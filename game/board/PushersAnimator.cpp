#include "game/board/PushersAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/PusherAnimator.h"
#include "game/board/Stage.h"

namespace bp {

namespace Tweens = engine::Tweens;

namespace {
bool PushUnderWay(const engine::Component* piece) {
    Stage* stage = Stage::Of(piece);
    return stage && stage->IsPushingItem();
}

void Play(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(clip, 1);
}

void KillAndClear(engine::TweenPtr& tween) {
    if (tween && tween->IsPlaying()) tween->Kill();
    tween.reset();
}
} // namespace

void PushersAnimator::Awake() {
    // Read before a press can lower the cap: PlayUpAnimation returns to this y.
    if (buttonTrans) m_btnPos = buttonTrans->LocalPosition();
}

void PushersAnimator::Setup(const std::vector<PusherData>& allPushers) {
    for (auto& arm : pushers)
        if (arm) arm->GetGameObject()->SetActive(false);
    for (const PusherData& d : allPushers) {
        int i = static_cast<int>(DirectionExt::ToDirection(Grid(d.Direction)));
        if (i >= static_cast<int>(pushers.size()) || !pushers[i]) continue;
        pushers[i]->GetGameObject()->SetActive(true);
        pushers[i]->SetData(d);
    }
}

void PushersAnimator::PlayDownAnimation() {
    KillAllTween();
    if (buttonTrans) BtnDownTween = Tweens::LocalMoveY(buttonTrans.Get(), -0.6f, 0.15f);
    Vibrator::ImpactLight();
    Play("buttonClickyDown");
    // The cap, haptic tick and click come before this test, so a press during a push still
    // responds, but the arms do not pull back.
    if (PushUnderWay(this)) return;
    for (size_t i = 0; i < pushers.size(); ++i)
        if (pushers[i] && pushers[i]->GetGameObject()->ActiveSelf())
            pushers[i]->AnimateExpectation(static_cast<int>(i));
}

void PushersAnimator::PlayUpAnimation(bool invalidRelease) {
    KillAllTween();
    if (buttonTrans) BtnUpTween = Tweens::LocalMoveY(buttonTrans.Get(), m_btnPos.y, 0.15f);
    Vibrator::ImpactLight();
    Play("buttonClickyUp");
    // An invalid release still raises the cap, but no arm shoots.
    if (invalidRelease) return;
    for (size_t i = 0; i < pushers.size(); ++i)
        if (pushers[i] && pushers[i]->GetGameObject()->ActiveSelf())
            pushers[i]->AnimatePush(static_cast<int>(i), false);
}

void PushersAnimator::KillAllTween() {
    KillAndClear(BtnUpTween);
    KillAndClear(BtnDownTween);
}

} // namespace bp
