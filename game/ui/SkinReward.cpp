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
#include "game/ui/GrantCelebration.h"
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
    if (IsRequesting() || m_closing) return;
    const int level = GamePlay::LevelNow();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SkinRewardClick(true, level);
    const bool asked = RequestVideo(
        AdPlacement::SkinReward,
        [this, level](bool isReqSucc, bool isRewarded) {
            if (isReqSucc && isRewarded) {
                m_closing = true;
                Grant();
                StartRoutine(GrantCo(level));
            } else if (isReqSucc) {
                m_closing = true;
                StartRoutine(CloseCo(0.1));
            } else if (NetworkFail) {
                NetworkFail->SetActive(true);
            }
        },
        // The video was watched at this level, even when the screen has gone by the answer.
        [level] {
            if (Ads* ads = Ads::Instance()) ads->LastRewardVideoLevel = level;
        });
    // The notice of an earlier failure goes now: the answer never comes within the request.
    if (asked && NetworkFail) NetworkFail->SetActive(false);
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
    // The screen gives way to the next level at once: the celebration, on its own canvas, stays.
    GrantCelebration::Celebrate(GrantCelebration::kNewCar, Icon ? Icon->GetSprite() : nullptr);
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
