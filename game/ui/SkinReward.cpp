#include "game/ui/SkinReward.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"
#include "game/ui/UIText.h"

#include <cstdio>

namespace bp {

void SkinReward::Start() {
    if (LevelText) LevelText->SetText(FormatText("Level {0} Passed!", GamePlay::LevelNow()));
    if (BtnCancel) {
        BtnCancel->SetActive(false);
        engine::Ref<engine::GameObject> cancel = BtnCancel;
        Invoke("ShowCancel", 2, [cancel] {
            if (cancel) cancel->SetActive(true);
        });
    }
}

std::string SkinReward::IconPath(int skinId) {
    char path[48];
    std::snprintf(path, sizeof path, "Skin/PeopleSkinUI/Skin%02d", skinId);
    return path;
}

void SkinReward::Setup(int skinId) {
    m_skinId = skinId;
    if (Icon) Icon->SetSprite(engine::Resources::Load<engine::Sprite>(IconPath(skinId)));
}

void SkinReward::OnClickUse() {
    if (m_requesting || m_closing) return;
    const int level = GamePlay::LevelNow();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SkinRewardClick(true, level);
    Ads* ads = Ads::Instance();
    if (!ads) return;
    m_requesting = true;
    if (NetworkFail) NetworkFail->SetActive(false);
    engine::Ref<SkinReward> self = this;
    ads->ShowRewardedVideo(
        [self, level](bool isReqSucc, bool isRewarded) {
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
            if (!self) return;
            SkinReward* screen = self.Get();
            screen->m_requesting = false;
            if (isReqSucc && isRewarded) {
                screen->m_closing = true;
                screen->Grant();
                screen->StartRoutine(screen->GrantCo(level));
            } else if (isReqSucc) {
                screen->m_closing = true;
                screen->StartRoutine(screen->CloseCo(0.1));
            } else if (screen->NetworkFail) {
                screen->NetworkFail->SetActive(true);
            }
        },
        AdPlacement::SkinReward);
}

// The car is kept the moment the video has paid for it, in one write: a quit while the screen
// closes loses nothing.
void SkinReward::Grant() {
    const engine::Settings::Group grant;
    User& user = Game::User();
    SkinManager& skins = Game::SkinManager();
    user.SkinRewardToPlayed.SetValue(-1);
    skins.UnlockSkin(m_skinId);
    skins.CurrentSkinId.SetValue(m_skinId);
    user.LastSkinRewardLevel.SetValue(user.LevelNum());
}

engine::Routine SkinReward::GrantCo(int) {
    co_await engine::RealSeconds(0.2);
    if (GAWrapper* ga = GAWrapper::Instance()) {
        ga->RE_VideoSkin();
        ga->PE_SKinRewardGet(GamePlay::LevelNow());
    }
    Close();
}

engine::Routine SkinReward::CloseCo(double realSeconds) {
    co_await engine::RealSeconds(realSeconds);
    Game::User().SkinRewardToPlayed.SetValue(-1);
    Close();
}

void SkinReward::OnClickCancel() {
    if (m_closing) return;
    m_closing = true;
    Game::User().SkinRewardToPlayed.SetValue(-1);
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SkinRewardClick(false, GamePlay::LevelNow());
    Close();
}

void SkinReward::Close() {
    engine::Destroy(GetGameObject());
    if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
}

} // namespace bp
