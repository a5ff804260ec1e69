#include "game/progress/User.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "framework/attributes/StoredInt.h"
#include "framework/haptics/Vibrator.h"
#include "game/progress/AttrName.h"

#include <limits>
#include <string>

namespace bp {

User::User()
    : Keys(AttrName::Keys, 0), Coins(AttrName::Coins, 0), Points(AttrName::Points, 0),
      SkinRewardToPlayed(AttrName::SkinRewardToPlayed, -1), ChestSkinPassed(AttrName::ChestSkinPassed, 100),
      Name(AttrName::UserName, ""), PlayCount(AttrName::PlayCount, 0), IsNoAds(AttrName::NoAds, false),
      IsNeedTutorials(AttrName::IsNeedTutorials, true), VibratorEnable(AttrName::VibratorEnable, true),
      SoundEnable(AttrName::SoundEnable, false), Score(AttrName::Score, 0), BestScore(AttrName::BestScore, 0),
      LastSkinRewardLevel(AttrName::LastSkinRewardLevel, 0) {
    Init();
    // Comes after Init, so the haptics receive a switch that is already loaded.
    Vibrator::SetSwitch(&VibratorEnable);
}

User::~User() {
    // The haptics hold a pointer into this object, so it must be withdrawn before the member dies.
    Vibrator::ClearSwitch(&VibratorEnable);
}

void User::Init() {
    Keys.Init();
    Coins.Init();
    Points.Init();
    SkinRewardToPlayed.Init();
    ChestSkinPassed.Init();
    Name.Init();
    PlayCount.Init();
    IsNoAds.Init();
    LastSkinRewardLevel.Init();
    Score.Init();
    BestScore.Init();
    IsNeedTutorials.Init();
    VibratorEnable.Init();
    SoundEnable.Init();

    // Levels start at 1 and every level lookup indexes from it: a damaged or edited store must not
    // send the game below the first level.
    SetLevelNum(ReadStoredInt(AttrName::LevelNum, 1, 1));
}

void User::AdvanceLevel() {
    if (levelNum < std::numeric_limits<int32_t>::max()) SetLevelNum(levelNum + 1);
}

// Stores the value as given: callers must pass 1 or more, as the lower limit is applied only on
// loading.
void User::SetLevelNum(int32_t value) {
    levelNum = value;
    engine::Settings::SetInt(AttrName::LevelNum, levelNum);
}

} // namespace bp
