/*
 * Declares the event names as compile-time string views through one local macro, so a constant and
 * its text cannot drift apart.
 */
#pragma once
// The names of the events of the bus; each name's text is the name itself.

#include <string_view>

namespace bp {

// #name turns the token into text: BP_EVENT_NAME(Test) declares Test with the value "Test". The
// bus looks events up by that text, so renaming a constant also changes which string-literal marks
// it matches.
#define BP_EVENT_NAME(name) static constexpr std::string_view name = #name;

// Static constexpr members are implicitly inline, so including this header in several sources
// needs no separate definition.
struct EventName {
    BP_EVENT_NAME(None)
    BP_EVENT_NAME(Test)
    BP_EVENT_NAME(CurrentScoreChanged)
    BP_EVENT_NAME(BestScoreChanged)
    BP_EVENT_NAME(CoinChanged)
    BP_EVENT_NAME(GoldChanged)
    BP_EVENT_NAME(ItemSelectChanged)
    BP_EVENT_NAME(PurchaseOk)
    BP_EVENT_NAME(RemoveAds)
    BP_EVENT_NAME(Relive)
    BP_EVENT_NAME(PauseGame)
    BP_EVENT_NAME(StaminaChanged)
    BP_EVENT_NAME(KeyChanged)
    BP_EVENT_NAME(LevelItemClicked)
    BP_EVENT_NAME(ChallengeBuyBall)
    BP_EVENT_NAME(GotoMainMenuScreen)
    BP_EVENT_NAME(GotoShop)
    BP_EVENT_NAME(Rate)
    BP_EVENT_NAME(ShowRank)
    BP_EVENT_NAME(StartGameSolo)
    BP_EVENT_NAME(StartGameVersus)
    BP_EVENT_NAME(GameStarted)
    BP_EVENT_NAME(GameOver)
    BP_EVENT_NAME(UpdateBallPos)
    BP_EVENT_NAME(NoAds)
    BP_EVENT_NAME(GameModeChanged)
    BP_EVENT_NAME(OneHeroDeadOrMiss)
    BP_EVENT_NAME(OnKillNumChanged)
    BP_EVENT_NAME(OnPlayerKillOthers)
    BP_EVENT_NAME(OnStageLoaded)
    BP_EVENT_NAME(OnDoubleRewardGet)
    BP_EVENT_NAME(UsernameChanged)
    BP_EVENT_NAME(OnSkinChanged)
    BP_EVENT_NAME(OnCubeColorChanged)
    BP_EVENT_NAME(HitBound)
};

#undef BP_EVENT_NAME

} // namespace bp
