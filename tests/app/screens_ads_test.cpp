// The screens' offers behind rewarded videos, on the real scene with a fake ad network whose
// video the test makes ready or not and whose outcome it chooses: the HUD's skip offer (its
// level, remote switch and readiness rules, its 2 s hold after a press, a successful skip) and
// the fail screen's revive (rewarded: play on from a position that can still be won, here the
// level's start; closed early: restart).
#include "FakeAds.h"
#include "SimFixture.h"
#include "ads/Ads.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

#include <algorithm>

namespace bp::testing {
namespace {

class ScreenAdsTest : public FakeAdsFirst, public SimTest {
protected:
    bool SkipShown() { return Has(Dump()["ui"], "SkipButton"); }
};

TEST_F(ScreenAdsTest, TheSkipOfferShowsFromLevelFourWhenAdsAreOnAndAVideoIsReady) {
    struct Case {
        int Level;
        bool Ready;
        const char* ShowAd;
        bool Shown;
    };
    for (const Case& c : {Case{3, true, "1", false}, Case{4, true, "1", true}, Case{7, false, "1", false},
                          Case{7, true, "0", false}, Case{12, true, "1", true}}) {
        sdk::AnalyticsSdk::DeliverRemoteValues({{"show_ad", c.ShowAd}});
        FakeVideoNetwork::Ready = c.Ready;
        Run("level " + std::to_string(c.Level) + "\nwait 0.6");
        EXPECT_EQ(SkipShown(), c.Shown)
            << "level " << c.Level << " ready " << c.Ready << " show_ad " << c.ShowAd;
    }
    // The offer goes when the video stops being ready, at the next check.
    FakeVideoNetwork::Ready = false;
    Run("wait 0.6");
    EXPECT_FALSE(SkipShown());
}

TEST_F(ScreenAdsTest, AFailedSkipHidesTheOfferForTwoSecondsThenBringsItBack) {
    FakeVideoNetwork::Ready = true;
    FakeVideoNetwork::Next = FakeVideoNetwork::Outcome::ClosedEarly;
    Run("level 7\nwait 0.6\nclick SkipButton\nframes 5");
    json d = Dump();
    EXPECT_FALSE(Has(d["ui"], "SkipButton"));
    EXPECT_EQ(d["level"], 7);
    EXPECT_EQ(FakeVideoNetwork::Shows, 1);
    Run("wait 1.8");
    EXPECT_FALSE(SkipShown()) << "held for 2 s after the press";
    Run("wait 0.8");
    EXPECT_TRUE(SkipShown());
}

TEST_F(ScreenAdsTest, AWatchedSkipStoresAndPlaysTheNextLevelWithTheEntryClip) {
    FakeVideoNetwork::Ready = true;
    Run("level 7\nwait 0.6\nclick SkipButton\nframes 5");
    json d = Dump();
    EXPECT_EQ(d["stored_level"], 8);
    EXPECT_EQ(d["level"], 8);
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_TRUE(Has(d["analytics"], "progression:complete:skip_get:click:7")) << d["analytics"];
    EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, 7);
    engine::Animator* hud = UIManager::Instance()->GameScreen->Anim.Get();
    EXPECT_TRUE(hud->IsInState("Show"));
    EXPECT_LT(hud->GetCurrentStateNormalizedTime(), 0.5f);
}

TEST_F(ScreenAdsTest, ARewardedRevivePlaysOnAndAnEarlyCloseRestarts) {
    // Stuck on level 9: the block rests one cell from where it started, and no position of the
    // attempt can be won, so the revive goes back to the start.
    const json stuck = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {5, 0, 3}}});
    Run("level 9");
    Load(stuck);
    Run("tap 0 3\nidle\nwait 1");
    ASSERT_TRUE(Has(Dump()["screens"], "FailScreen"));
    Run("click ReviveButton\nframes 3");
    EXPECT_TRUE(Has(Dump()["screens"], "FailScreen")) << "0.1 s of real time passes first";
    // Real time: the wait runs on while the game's time stands still (as under an ad's overlay).
    engine::Time::SetTimeScale(0);
    Run("wait 0.1");
    json d = Dump();
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_EQ(d["screens"], json({"GameScreen"}));
    EXPECT_EQ(d["blocks"][0]["pos"], json({1, 1, 3})) << "the board rewound";
    EXPECT_EQ(d["undo"], 0);
    EXPECT_TRUE(Has(d["analytics"], "progression:fail:ContinueGet_page:life_video:9")) << d["analytics"];
    EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, 9);

    // Stuck again on a fresh board; this time the video is closed early: the level restarts,
    // with no interstitial since a video was watched on this level.
    FakeVideoNetwork::Next = FakeVideoNetwork::Outcome::ClosedEarly;
    Load(stuck);
    Run("tap 0 3\nidle\nwait 1");
    ASSERT_TRUE(Has(Dump()["screens"], "FailScreen"));
    Run("click ReviveButton\nwait 0.6");
    d = Dump();
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_EQ(d["blocks"][0]["pos"], json({1, 1, 3})) << "the level built afresh";
    EXPECT_EQ(FakeVideoNetwork::Interstitials, 0);
}

} // namespace
} // namespace bp::testing
