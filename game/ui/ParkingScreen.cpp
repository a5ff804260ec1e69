#include "game/ui/ParkingScreen.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/audio/AudioManager.h"
#include "game/flow/GamePlay.h"
#include "game/progress/Game.h"

#include <algorithm>
#include <string>

namespace bp {

std::string ParkingScreen::PicturePath(int parking) {
    return "Parking/img_parking_" + std::to_string(parking) + "_0";
}

void ParkingScreen::Start() {
    m_parking = std::min(Game::SkinManager().CurrentParking.Value() + 1, 4);
    if (ParkingSpriteRenderer)
        ParkingSpriteRenderer->SetSprite(engine::Resources::Load<engine::Sprite>(PicturePath(m_parking)));
    if (BtnNoThank) BtnNoThank->SetActive(false);
    Invoke("ShowNoThank", 2, [this] { ShowNoThank(); });
    m_video.Refresh(int(AdPlacement::Parking), BtnGet.Get(), BtnShine.Get(), Loading.Get());
}

void ParkingScreen::Update() {
    if (m_granted) return;
    m_video.Poll(int(AdPlacement::Parking), BtnGet.Get(), BtnShine.Get(), Loading.Get());
}

void ParkingScreen::ShowNoThank() {
    if (BtnNoThank) BtnNoThank->SetActive(true);
}

void ParkingScreen::OnClickGet() {
    if (m_requesting || m_granted) return;
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_ParkClick(GamePlay::LevelNow());
    Ads* ads = Ads::Instance();
    if (!ads) return;
    m_requesting = true;
    engine::Ref<ParkingScreen> self = this;
    ads->ShowRewardedVideo(
        [self](bool isReqSucc, bool isRewarded) {
            if (!self) return;
            ParkingScreen* screen = self.Get();
            screen->m_requesting = false;
            if (!(isReqSucc && isRewarded) || screen->m_granted) return;
            screen->m_granted = true;
            Game::SkinManager().CurrentParking.SetValue(screen->m_parking);
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("parking_get", 1);
            if (screen->ParkingAnim) screen->ParkingAnim->Play("Get", 0, 0.f);
            screen->CancelInvoke("ShowNoThank");
            if (screen->BtnGet) screen->BtnGet->GetGameObject()->SetActive(false);
            if (screen->BtnNoThank) screen->BtnNoThank->SetActive(false);
        },
        AdPlacement::Parking);
}

void ParkingScreen::OnClickContinue() {
    if (m_leaving || m_requesting) return;
    m_leaving = true;
    if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
}

} // namespace bp
