#pragma once
// One pusher arm of a button body: pulls back while the button is held, and on release shoots
// forward, pushes the blocks in front of its pushers and retracts. It raises the board's
// "a push is under way" flag and clears it when the shot ends.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/LevelData.h"

#include <vector>

namespace bp {

class PusherAnimator : public engine::Component {
public:
    engine::Vector3 OriginLocalPos;
    engine::Ref<engine::Transform> extentor;
    const PusherData* Data = nullptr;
    std::vector<const PusherData*> Datas;
    engine::TweenPtr PushTween, RetractTween, PushExpectTween, ExtPushTween, ExtRetractTween;

    void SetData(const PusherData& data);
    void AnimateExpectation(int i);
    void AnimatePush(int i, bool invalidRelease);
    void PushBox(int i, float dura);
    void Retract();
    void KillTween();
    bool CanPush(int i, const Vector3Int& pos) const;

protected:
    void Awake() override;
};

} // namespace bp
