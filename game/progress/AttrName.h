#pragma once
// The names of the player's keys in the settings store; each name's text is the name itself.
// HighScore, HighVersusScore, VideoCoinChance, LastCollectTime, LastVideoUpdateTime, SpeedLevel,
// PowerLevel, CoinsLevel and OfflineLevel are vocabulary only: nothing stores them.

#include <string_view>

namespace bp {

#define BP_ATTR_NAME(name) static constexpr std::string_view name = #name;

struct AttrName {
    BP_ATTR_NAME(HighScore)
    BP_ATTR_NAME(HighVersusScore)
    BP_ATTR_NAME(UserName)
    BP_ATTR_NAME(VideoCoinChance)
    BP_ATTR_NAME(NoAds)
    BP_ATTR_NAME(LastCollectTime)
    BP_ATTR_NAME(LastVideoUpdateTime)
    BP_ATTR_NAME(PlayCount)
    BP_ATTR_NAME(LevelNum)
    BP_ATTR_NAME(Keys)
    BP_ATTR_NAME(Coins)
    BP_ATTR_NAME(Points)
    BP_ATTR_NAME(CurrentSkinId)
    BP_ATTR_NAME(UnlockedSkin)
    BP_ATTR_NAME(VibratorEnable)
    BP_ATTR_NAME(SoundEnable)
    BP_ATTR_NAME(SkinRewardToPlayed)
    BP_ATTR_NAME(ChestSkinPassed)
    BP_ATTR_NAME(IsNeedTutorials)
    BP_ATTR_NAME(BestScore)
    BP_ATTR_NAME(Score)
    BP_ATTR_NAME(LastSkinRewardLevel)
    BP_ATTR_NAME(SpeedLevel)
    BP_ATTR_NAME(PowerLevel)
    BP_ATTR_NAME(CoinsLevel)
    BP_ATTR_NAME(OfflineLevel)
};

#undef BP_ATTR_NAME

} // namespace bp
