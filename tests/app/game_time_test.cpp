// Who holds game time in the real scene: the pause screen and the full-screen ads each hold it,
// time runs only when none does, and the pause screen is always the one a tap reaches first,
// above the shop's roulette and above an ad.
#include "SimFixture.h"

#include <algorithm>

namespace bp::testing {
namespace {

bool Has(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(SimTest, FocusLostDuringTheShopsRoulettePausesOnTopAndThePurchaseFinishesAfter) {
    Run("store-int Coins 100\nrestart\nframes 1\nclick SkinButton\nframes 2\nclick Buy100Button\nwait 1");
    ASSERT_TRUE(Dump()["shop"]["roulette"]) << "the roulette runs";
    Run("focus lost\nfocus back\nframes 1");
    json d = Dump();
    EXPECT_EQ(d["time_scale"], 0.0);
    EXPECT_EQ(d["ui"], json({"PausedScreen"}))
        << "only the pause screen takes a tap, above the roulette's mask";
    Run("click PausedScreen\nframes 1");
    d = Dump();
    EXPECT_FALSE(Has(d["screens"], "PausedScreen"));
    EXPECT_EQ(d["time_scale"], 1.0);
    Run("wait 8");
    d = Dump();
    EXPECT_FALSE(d["shop"]["roulette"]) << "the roulette went on and finished";
    EXPECT_EQ(d["coins"], 0);
    EXPECT_EQ(d["skins"]["unlocked"].size(), 2u) << "the starter and the car just bought";
    EXPECT_TRUE(Has(d["ui"], "CloseButton")) << d["ui"];
}

TEST_F(SimTest, APauseOpenedOverAFullScreenAdStillHoldsWhenTheAdCloses) {
    Run("ads fill all 1\nlevel 12\nwait 30\nclick ResetButton\nframes 3");
    ASSERT_FALSE(Dump()["ads"]["shown"].is_null());
    Run("focus lost\nframes 1");
    json d = Dump();
    EXPECT_EQ(d["time_held_by"], json({"full-screen ad", "pause"}));
    EXPECT_EQ(d["ui"], json({"PausedScreen"})) << "the pause screen lies over the ad";
    Run("wait 2.1\nad close\nframes 3");
    d = Dump();
    EXPECT_TRUE(d["ads"]["shown"].is_null());
    EXPECT_EQ(d["time_scale"], 0.0) << "the ad gave back nothing the pause holds";
    EXPECT_EQ(d["time_held_by"], json({"pause"}));
    Run("click PausedScreen\nframes 1");
    EXPECT_EQ(Dump()["time_scale"], 1.0);

    // The other way round: the pause closed first, the ad still holds until it is closed.
    Run("wait 30\nclick ResetButton\nframes 3\nfocus lost\nframes 1\nclick PausedScreen\nframes 1");
    d = Dump();
    ASSERT_FALSE(d["ads"]["shown"].is_null());
    EXPECT_EQ(d["time_held_by"], json({"full-screen ad"}));
    EXPECT_EQ(d["time_scale"], 0.0);
}

TEST_F(SimTest, ARewardedVideoThatPaidOutHoldsTheGameUntilItIsClosed) {
    Run("ads fill all 1\nlevel 7\nwait 4");
    ASSERT_TRUE(Has(Dump()["ui"], "SkipButton"));
    Run("click SkipButton\nwait 1");
    // The video's close button says what it does; "Skip" is the HUD's level skip.
    json texts = Dump()["texts"];
    EXPECT_TRUE(Has(texts, "Close")) << texts;
    EXPECT_FALSE(Has(texts, "Skip")) << texts;
    Run("wait 4.2");
    json d = Dump();
    ASSERT_FALSE(d["ads"]["shown"].is_null());
    EXPECT_EQ(d["level"], 8) << "the reward came and the next level was loaded";
    EXPECT_EQ(d["time_scale"], 0.0) << "under the video still on screen, the new level waits";
    Run("ad close\nframes 2");
    EXPECT_EQ(Dump()["time_scale"], 1.0);
}

} // namespace
} // namespace bp::testing
