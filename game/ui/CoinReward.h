#pragma once
// The coin offer: watching a rewarded video flies coins into a copy of the coin counter and adds
// 5 × m_num coins to the balance, once per watched video. The watch button waits for a video to
// be ready; the decline button appears after 2 s and may show an interstitial; the continue
// button, or the end of the coin flight, goes on to the next level.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/engine_fwd.h"
#include "game/ui/RewardScreen.h"
#include "game/ui/UIScreen.h"

#include <cstdint>

namespace bp {

class AnimationEvent;

class CoinReward : public UISingletonScreen<CoinReward, VideoOfferScreen> {
public:
    engine::Ref<engine::Label> Num;
    int m_num = 0;
    // The coins the video pays: five for each point of the level's row.
    int64_t Amount() const { return 5 * int64_t(m_num); }
    engine::Ref<engine::Animator> FlyCoins;
    engine::Ref<engine::Animator> BigCoin;
    engine::Ref<engine::GameObject> TouchMask;
    engine::Ref<bp::AnimationEvent> FlyCoinEvent;
    engine::TemplateRef CoinUiTemplate; // the coin counter this screen shows a copy of
    engine::Ref<engine::GameObject> m_coinui;

    void OnClickGet();
    void OnClickNoThank();
    void CoinFlyEnd();
    void NextLevel() {}
    // The continue button: on to the next level.
    void OnClickContinue();

    bool IsGranting() const { return m_granting; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine GrantCo();

    bool m_granting = false;
    bool m_flightEnded = false;
};

} // namespace bp
