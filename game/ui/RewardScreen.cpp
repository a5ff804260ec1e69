#include "game/ui/RewardScreen.h"

#include "ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/flow/GamePlay.h"
#include "game/ui/GrantCelebration.h"

namespace bp {

bool RewardScreen::RequestVideo(AdPlacement placement, std::function<void(bool, bool)> onAnswer,
                                std::function<void()> always) {
    Ads* ads = Ads::Instance();
    if (m_requesting || !ads) return false;
    m_requesting = true;
    engine::Ref<RewardScreen> self = this;
    ads->ShowRewardedVideo(
        [self, onAnswer = std::move(onAnswer), always = std::move(always)](bool isReqSucc, bool isRewarded) {
            if (always) always();
            if (!self) return;
            self->m_requesting = false;
            onAnswer(isReqSucc, isRewarded);
        },
        placement);
    return true;
}

namespace {
float Now() {
    return static_cast<float>(engine::Time::GameTime());
}
} // namespace

void VideoOfferScreen::ShowNoThank() {
    if (BtnNoThank) BtnNoThank->SetActive(true);
}

void VideoOfferScreen::StartOffer(AdPlacement placement) {
    m_placement = placement;
    if (BtnNoThank) BtnNoThank->SetActive(false);
    Invoke("ShowNoThank", 2, [this] { ShowNoThank(); });
    RefreshVideo();
}

void VideoOfferScreen::PollVideo() {
    if (!m_granted && Now() - m_lastCheckTime > 0.5f) RefreshVideo();
}

void VideoOfferScreen::ShowGranted(const std::string& title, std::shared_ptr<const engine::Sprite> picture) {
    m_granted = true;
    CancelInvoke("ShowNoThank");
    for (engine::GameObject* gone :
         {BtnGet ? BtnGet->GetGameObject() : nullptr, BtnShine.Get(), Loading.Get(), BtnNoThank.Get()})
        if (gone) gone->SetActive(false);
    if (Granted) Granted->SetActive(true);
    GrantCelebration::Celebrate(title, std::move(picture));
}

void VideoOfferScreen::RefreshVideo() {
    Ads* ads = Ads::Instance();
    const bool ready = ads && ads->IsRewardedVideoReady(m_placement);
    if (BtnShine && BtnShine->ActiveSelf() != ready) BtnShine->SetActive(ready);
    if (Loading && Loading->ActiveSelf() == ready) Loading->SetActive(!ready);
    if (BtnGet && BtnGet->Interactable() != ready) BtnGet->SetInteractable(ready);
    m_lastCheckTime = Now();
}

bool VideoOfferScreen::LeaveForNextLevel() {
    if (m_leaving || IsRequesting()) return false;
    m_leaving = true;
    if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
    return true;
}

} // namespace bp
