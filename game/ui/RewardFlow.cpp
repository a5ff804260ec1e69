#include "game/ui/RewardFlow.h"

#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "game/board/LevelManager.h"
#include "game/progress/Game.h"
#include "game/ui/CoinReward.h"
#include "game/ui/ParkingScreen.h"
#include "game/ui/SkinReward.h"
#include "game/ui/UIManager.h"

namespace bp {

RewardFlow::Offer RewardFlow::Choose(int wonLevel, const StageInfo& row) {
    SkinManager& skins = Game::SkinManager();
    if (wonLevel >= 5 && wonLevel % 5 == 0 && skins.HasVideoRewardSkin()) return Offer::Skin;
    if (row.Parking > 0 && skins.CurrentParking.Value() < 4 && wonLevel >= GAWrapper::ParkingPopStartLevel())
        return Offer::Parking;
    if (row.DoubleReward && wonLevel >= GAWrapper::DoubleRewardStartLevel()) return Offer::Coins;
    return Offer::None;
}

bool RewardFlow::OfferAfterWin(int wonLevel) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    const StageInfo row = Game::LevelManager().GetStageInfo(wonLevel);
    switch (Choose(wonLevel, row)) {
    case Offer::Skin: {
        CarSkinInfo* skin = Game::SkinManager().GetRandVideoRewardSkin();
        SkinReward* screen = skin ? ui->ShowSkinReward() : nullptr;
        if (!screen) return false;
        screen->Setup(skin->SkinId);
        return true;
    }
    case Offer::Parking:
        ui->ShowParkingScreen();
        return ParkingScreen::Instance() != nullptr;
    case Offer::Coins:
        ui->ShowCoinReward();
        if (CoinReward* screen = CoinReward::Instance()) {
            screen->m_num = row.Point;
            return true;
        }
        return false;
    case Offer::None:
        break;
    }
    return false;
}

} // namespace bp
