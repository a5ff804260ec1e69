#include "game/ui/CoinReward.h"

#include "analytics/GAWrapper.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/audio/AudioManager.h"
#include "framework/utils/AnimationEvent.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "game/ui/ResultInterstitial.h"

#include <string>

namespace bp {

void CoinReward::Start() {
    if (Num) Num->SetText("+" + std::to_string(Amount()));
    if (TouchMask) TouchMask->SetActive(false);
    if (FlyCoins) FlyCoins->GetGameObject()->SetActive(false);
    if (FlyCoinEvent) FlyCoinEvent->onAnimFinished.Subscribe<&CoinReward::CoinFlyEnd>(this);
    StartOffer(AdPlacement::CoinReward);
    if (CoinUiTemplate) m_coinui = engine::Instantiate(CoinUiTemplate, GetTransform());
}

void CoinReward::OnDestroy() {
    if (FlyCoinEvent) FlyCoinEvent->onAnimFinished.Unsubscribe<&CoinReward::CoinFlyEnd>(this);
    UISingletonScreen::OnDestroy();
}

void CoinReward::Update() {
    PollVideo();
}

void CoinReward::OnClickGet() {
    // One video at a time, and one grant per screen: the coins are never added twice.
    if (IsRequesting() || m_granting || IsGranted()) return;
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_GoldClick(GamePlay::LevelNow(), true);
    RequestVideo(AdPlacement::CoinReward, [this](bool isReqSucc, bool isRewarded) {
        if (!(isReqSucc && isRewarded)) return;
        if (TouchMask) TouchMask->SetActive(true);
        // The coins are kept the moment the video has paid for them; the flight only shows it.
        Game::User().Coins.Add(Amount());
        m_granting = true;
        StartRoutine(GrantCo());
    });
}

engine::Routine CoinReward::GrantCo() {
    if (BigCoin) BigCoin->Play("GetCoin", 0, 0.f);
    co_await engine::Seconds(0.5);
    if (FlyCoins) FlyCoins->GetGameObject()->SetActive(true);
    co_await engine::Seconds(0.9);
    m_granting = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("coin_reward_open", 1);
    auto* coin = BigCoin ? BigCoin->GetComponent<engine::Image>() : nullptr;
    ShowGranted("+" + std::to_string(Amount()) + " coins", coin ? coin->GetSprite() : nullptr);
    // The flight may end in the frame the coins land: then it leads on now.
    if (m_flightEnded) OnClickContinue();
}

void CoinReward::CoinFlyEnd() {
    if (TouchMask) TouchMask->SetActive(false);
    if (m_coinui) engine::Destroy(m_coinui.Get());
    m_flightEnded = true;
    OnClickContinue();
}

void CoinReward::OnClickNoThank() {
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_GoldClick(GamePlay::LevelNow(), false);
    // Declining only shows an interstitial when one is allowed; the screen stays for the continue
    // button or the end of the coin flight.
    AfterResultInterstitial(this, [] {});
}

void CoinReward::OnClickContinue() {
    // Not while the coins are still on their way: the grant must land first.
    if (!m_granting) LeaveForNextLevel();
}

} // namespace bp
