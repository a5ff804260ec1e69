/*
 * Takes the player from a lost level either to a replay or back into the same board. Restart goes
 * through the result interstitial and the closing clip to OnCloseAnimEnd, which resets the score
 * and restarts the game. ClickVideoRevive goes through a rewarded video to AfterVideoCo, which
 * revives on a reward and otherwise falls back to Restart. m_closing, once set, stays set, while
 * m_reviving is cleared when a revive attempt ends.
 */
#include "game/ui/FailScreen.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/utils/RandomTools.h"
#include "game/flow/GamePlay.h"
#include "game/ui/GameScreen.h"
#include "game/ui/ResultInterstitial.h"

namespace bp {

void FailScreen::Start() {
    if (Emoji && !FailEmojiSprites.empty()) Emoji->SetSprite(RandomTools::PickRandomOne(FailEmojiSprites));
}

void FailScreen::OnPointerClick(engine::PointerEventData&) {
    Restart();
}

void FailScreen::ClickRestart() {
    Restart();
}

void FailScreen::Restart() {
    if (m_closing) return;
    m_closing = true;
    AfterResultInterstitial(this, [this] {
        // With no animator there is no clip whose end could continue the flow, so the last step is
        // called directly.
        if (Anim)
            Anim->Play("Close");
        else
            OnCloseAnimEnd();
    });
}

void FailScreen::OnCloseAnimEnd() {
    GamePlay* game = GamePlay::Instance();
    if (!game) return;
    game->SetScore(0);
    // Set before the restart, because GameScreen::OnGameStart reads it to choose the full entry
    // animation.
    GameScreen::NeedShowAnim() = true;
    game->Restart();
}

void FailScreen::ClickNoThanks() {
    // Once the screen is closing, switching it off and on would cut its closing clip short.
    if (m_closing) return;
    // Off and on again: the screen's routines stop and its animator returns to its default state.
    GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(true);
    // A video callback that arrives later sees this and returns, so a declined revive does not
    // happen. It also covers an AfterVideoCo stopped by the switch-off, which can no longer clear
    // the flag itself.
    m_reviving = false;
    if (BtnNoThanks) BtnNoThanks->SetActive(false);
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_VideoReviveClick(false, GamePlay::LevelNow());
    Restart();
}

void FailScreen::ClickVideoRevive() {
    if (m_reviving || m_closing) return;
    m_reviving = true;
    int level = GamePlay::LevelNow();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_VideoReviveClick(true, level);
    Ads* ads = Ads::Instance();
    if (!ads) {
        // Cleared again so that the offer can be tapped once more.
        m_reviving = false;
        if (NetworkFail) NetworkFail->SetActive(true);
        return;
    }
    engine::Ref<FailScreen> self = this;
    ads->ShowRewardedVideo(
        [self, level](bool isReqSucc, bool isRewarded) {
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
            if (!self || !self->m_reviving) return; // the screen is gone, or the player declined meanwhile
            if (!isReqSucc) {
                self->m_reviving = false;
                if (self->NetworkFail) self->NetworkFail->SetActive(true);
                return;
            }
            self->StartRoutine(self->AfterVideoCo(isRewarded, level));
        },
        AdPlacement::ReviveReward);
}

engine::Routine FailScreen::AfterVideoCo(bool rewarded, int level) {
    co_await engine::RealSeconds(0.1);
    // The attempt is over whichever branch follows. The level passed in is the one at the tap, so
    // the report names that level.
    m_reviving = false;
    if (!rewarded) {
        Restart();
        co_return;
    }
    if (GAWrapper* ga = GAWrapper::Instance()) {
        ga->PE_VideoRevive(level);
        ga->RE_VideRevive();
    }
    if (GamePlay* game = GamePlay::Instance()) game->Revive();
}

} // namespace bp
