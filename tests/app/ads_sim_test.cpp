// Ads in the headless game: the reset's interstitial on level 12, closing it, the remote switch
// that turns advertising off, and the runner's ad commands.
#include "SimFixture.h"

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

} // namespace
} // namespace bp::testing
