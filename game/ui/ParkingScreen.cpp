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
    PollVideo();
}

void ParkingScreen::OnClickGet() {
    if (IsRequesting() || IsGranted()) return;
    if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_ParkClick(GamePlay::LevelNow());
    RequestVideo(AdPlacement::Parking, [this](bool isReqSucc, bool isRewarded) {
        if (!(isReqSucc && isRewarded) || IsGranted()) return;
        Game::SkinManager().CurrentParking.SetValue(m_parking);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("parking_get", 1);
        if (ParkingAnim) ParkingAnim->Play("Get", 0, 0.f);
        // The picture already shows the lot with its new car; the screen says it is the player's.
        ShowGranted("New car in your lot!", nullptr);
    });
}

void ParkingScreen::OnClickContinue() {
    LeaveForNextLevel();
}

} // namespace bp
