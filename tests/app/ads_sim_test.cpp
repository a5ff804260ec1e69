// Ads in the headless game: the reset's interstitial on level 12, closing it, the remote switch
// that turns advertising off, and the runner's ad commands.
#include "SimFixture.h"
#include "game/board/LevelManager.h"
#include "game/progress/Game.h"

#include <map>

namespace bp::testing {
namespace {

bool ShowsBanner(const json& d) {
    for (const auto& t : d["texts"])
        if (t.get<std::string>().starts_with("Ad - ")) return true;
    return false;
}

TEST_F(SimTest, TheResetsInterstitialOnLevelTwelveClosesAfterTwoSeconds) {
    Run("ads fill all 1\nlevel 12\nwait 30\nclick ResetButton\nframes 3");
    json d = Dump();
    ASSERT_FALSE(d["ads"]["shown"].is_null()) << d["ads"];
    EXPECT_EQ(d["ads"]["shown"]["format"], "interstitial");
    EXPECT_EQ(d["ads"]["shown"]["closable"], false);
    EXPECT_EQ(d["time_scale"], 0);
    Run("ad close\nwait 1");
    EXPECT_FALSE(Dump()["ads"]["shown"].is_null()) << "not closable before 2 s";
    Run("wait 1.1\nad close\nframes 3");
    d = Dump();
    EXPECT_TRUE(d["ads"]["shown"].is_null());
    EXPECT_EQ(d["time_scale"], 1);
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_EQ(d["level"], 12);
    EXPECT_TRUE(d["ads"]["tasks"].empty());
}

TEST_F(SimTest, EveryAdShownIsReportedWithItsFormatAndNetwork) {
    Run("ads fill all 1\nlevel 12\nwait 30\nclick ResetButton\nframes 3\nwait 2.1\nad close\nframes 3");
    const json d = Dump();
    std::map<std::string, int> shown;
    for (const auto& e : d["events"])
        if (e["kind"] == "design" && e["texts"][0].get<std::string>().starts_with("ad:"))
            shown[e["texts"][0]] += 1;
    // The banner comes from AdMob, the first entry; the interstitial from UAd, the next one, since
    // the stand-ins' seeded loads give AdMob none ready when the reset asks.
    EXPECT_EQ(shown, (std::map<std::string, int>{{"ad:banner:admob", 1}, {"ad:interstitial:uad", 1}}))
        << d["events"];
}

TEST_F(SimTest, ShowAdZeroRemovesEveryAd) {
    Run("ads fill all 1\nwait 4");
    EXPECT_TRUE(ShowsBanner(Dump()));
    Run("remote show_ad 0\nlevel 12\nwait 30\nclick ResetButton\nframes 5");
    json d = Dump();
    EXPECT_FALSE(ShowsBanner(d));
    EXPECT_TRUE(d["ads"]["shown"].is_null());
    bool reset = false;
    for (const auto& e : d["events"])
        reset = reset || e["texts"] == json({"complete", "continuePage", "replay", "12"});
    EXPECT_TRUE(reset) << d["events"];
}

TEST_F(SimTest, AdCommandsCheckTheirWords) {
    std::string error;
    for (const char* line :
         {"ads fill nowhere 1", "ads fill all 2", "ads speed all 1", "ad open", "ads load all"})
        EXPECT_FALSE(runner.RunLine(line, 1, out, error)) << line;
}

TEST_F(SimTest, DecliningTheCoinOfferShowsAnAllowedInterstitialAndKeepsTheOffer) {
    int level = 0;
    const auto& rows = Game::LevelManager().StageList;
    for (int l = 6; l <= int(rows.size()) && !level; ++l) {
        const StageInfo& r = rows[size_t(l - 1)];
        if (l % 5 != 0 && r.DoubleReward && r.Parking == 0) level = l;
    }
    ASSERT_GT(level, 0) << "no coin level in the table";
    const json win = Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}});
    Run("ads fill all 1\nlevel " + std::to_string(level));
    Load(win);
    // The success screen's own interstitial comes first; the decline's waits out the interval.
    Run("wait 30\ntap 0 3\nwait 2.5\nclick NextButton\nframes 3\nwait 2.1\nad close\nframes 3");
    ASSERT_EQ(Dump()["reward"], "CoinReward");
    Run("wait 30\nclick BtnNoThank\nframes 3");
    json d = Dump();
    ASSERT_FALSE(d["ads"]["shown"].is_null()) << d["ads"];
    EXPECT_EQ(d["ads"]["shown"]["format"], "interstitial");
    Run("wait 2.1\nad close\nframes 3");
    d = Dump();
    EXPECT_TRUE(d["ads"]["shown"].is_null());
    EXPECT_EQ(d["reward"], "CoinReward") << "declining does not lead on by itself";
    EXPECT_EQ(d["level"], level);
    // Each dump takes the events since the last: this is the decline's interstitial alone.
    int replays = 0;
    for (const auto& e : d["events"])
        replays += e["texts"] == json({"complete", "ReplayPage", "carry", std::to_string(level)});
    EXPECT_EQ(replays, 1) << d["events"];
}

} // namespace
} // namespace bp::testing
