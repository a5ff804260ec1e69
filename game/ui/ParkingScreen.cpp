#include "game/ui/ParkingScreen.h"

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
    StartOffer(AdPlacement::Parking);
}

void ParkingScreen::Update() {
    if (!m_granted) PollVideo();
}

void ParkingScreen::OnClickGet() {
    if (IsRequesting() || m_granted) return;
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_ParkClick(GamePlay::LevelNow());
    RequestVideo(AdPlacement::Parking, [this](bool isReqSucc, bool isRewarded) {
        if (!(isReqSucc && isRewarded) || m_granted) return;
        m_granted = true;
        Game::SkinManager().CurrentParking.SetValue(m_parking);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("parking_get", 1);
        if (ParkingAnim) ParkingAnim->Play("Get", 0, 0.f);
        CancelInvoke("ShowNoThank");
        if (BtnGet) BtnGet->GetGameObject()->SetActive(false);
        if (BtnNoThank) BtnNoThank->SetActive(false);
    });
}

void ParkingScreen::OnClickContinue() {
    LeaveForNextLevel();
}

} // namespace bp
