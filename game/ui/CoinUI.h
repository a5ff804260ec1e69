#pragma once
// The coin counter: the stored coin count on a label that follows every change of it, a coin
// icon and the number, each with an animation the reward screens play.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"

#include <cstdint>

namespace bp {

class CoinUI : public engine::Component {
public:
    engine::Ref<engine::Animation> Icon;
    engine::Ref<engine::Animation> Num;
    engine::Ref<engine::Label> CoinNum;

    // The label shows the number; it is 160 wide plus 20 a character past the first.
    void SetNum(int32_t num);
    void PlayIconAnim();
    void PlayNumAnim();
    void StopIconAnim();
    void StopNumAnim();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_subscribed = false;
};

} // namespace bp
