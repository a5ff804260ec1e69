/*
 * Mirrors the stored coin count onto a label and runs two small animations on request. Start fills
 * the label and subscribes SetNum to the count, so later changes arrive without polling; OnDestroy
 * ends the subscription.
 */
#include "game/ui/CoinUI.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/EngineExtension.h"
#include "game/progress/Game.h"

#include <algorithm>
#include <string>

namespace bp {

void CoinUI::Start() {
    IntAttrValue& coins = Game::User().Coins;
    // Subscribing alone would leave the label without the current count until the next change.
    SetNum(coins.Value());
    coins.onChanged.Subscribe<&CoinUI::SetNum>(this);
    m_subscribed = true;
    StopIconAnim();
}

void CoinUI::OnDestroy() {
    // An object destroyed before Start has no subscription to end.
    if (m_subscribed) Game::User().Coins.onChanged.Unsubscribe<&CoinUI::SetNum>(this);
    m_subscribed = false;
}

void CoinUI::SetNum(int32_t num) {
    if (!CoinNum) return;
    std::string text = std::to_string(num);
    CoinNum->SetText(text);
    if (auto* rect = CoinNum->GetRectTransform()) {
        // The width grows with the text, minus sign included: "7" gives 160, "1234" gives 160 + 20
        // * 3 = 220.
        float width = std::max(160.f, 160.f + 20.f * float(text.size() - 1));
        rect->SetSizeDelta({width, rect->SizeDelta().y});
    }
}

namespace {
void PlayFromStart(engine::Animation* anim) {
    if (anim) EngineExtension::PlayFromStart(anim);
}
// Rests the player on its first frame: stopped, at time 0, switched off.
void StopAtStart(engine::Animation* anim) {
    if (!anim) return;
    anim->Stop();
    EngineExtension::MoveToNormalizedTime(anim, 0);
    anim->SetEnabled(false);
    anim->Stop();
}
} // namespace

void CoinUI::PlayIconAnim() {
    // StopAtStart leaves the player switched off, so it is enabled before playing.
    if (Icon) Icon->SetEnabled(true);
    PlayFromStart(Icon.Get());
}
void CoinUI::PlayNumAnim() {
    if (Num) Num->SetEnabled(true);
    PlayFromStart(Num.Get());
}
void CoinUI::StopIconAnim() {
    StopAtStart(Icon.Get());
}
void CoinUI::StopNumAnim() {
    StopAtStart(Num.Get());
}

} // namespace bp
