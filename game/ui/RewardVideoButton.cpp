#include "game/ui/RewardVideoButton.h"

#include "ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace bp {

namespace {
float Now() {
    return static_cast<float>(engine::Time::GameTime());
}
} // namespace

void RewardVideoButton::Refresh(int placement, engine::Button* get, engine::GameObject* shine,
                                engine::GameObject* loading) {
    Ads* ads = Ads::Instance();
    const bool ready = ads && ads->IsRewardedVideoReady(static_cast<AdPlacement>(placement));
    if (shine && shine->ActiveSelf() != ready) shine->SetActive(ready);
    if (loading && loading->ActiveSelf() == ready) loading->SetActive(!ready);
    if (get && get->Interactable() != ready) get->SetInteractable(ready);
    m_lastCheckTime = Now();
}

void RewardVideoButton::Poll(int placement, engine::Button* get, engine::GameObject* shine,
                             engine::GameObject* loading) {
    if (Now() - m_lastCheckTime > 0.5f) Refresh(placement, get, shine, loading);
}

} // namespace bp
