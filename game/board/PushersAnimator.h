#pragma once
// The pusher set of one button body: moves the cap down on touch and up on release, plays the
// click sounds and the haptic tick, and drives the body's four arms.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/LevelData.h"

#include <vector>

namespace bp {

class PusherAnimator;

class PushersAnimator : public engine::Component {
public:
    // Element i is the arm for direction i (North, East, South, West); every element is set.
    std::vector<engine::Ref<PusherAnimator>> pushers;
    engine::Ref<engine::Transform> buttonTrans;
    engine::TweenPtr BtnDownTween, BtnUpTween;
    engine::Vector3 m_btnPos;

    void Setup(const std::vector<PusherData>& allPushers);
    void PlayDownAnimation();
    void PlayUpAnimation(bool invalidRelease);
    void KillAllTween();

protected:
    void Awake() override;
};

} // namespace bp
