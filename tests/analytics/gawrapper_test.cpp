#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <gtest/gtest.h>

namespace bp {
namespace {

using sdk::AnalyticsEvent;
using sdk::AnalyticsSdk;

class GAWrapperTest : public ::testing::Test {
public:
    GAWrapperTest() {
        AnalyticsSdk::Reset();
        ga = world.GetScene().CreateObject("GA")->AddComponent<GAWrapper>();
    }
    ~GAWrapperTest() override { AnalyticsSdk::Reset(); }
    AnalyticsEvent Last() {
        auto events = AnalyticsSdk::TakeRecent();
        EXPECT_FALSE(events.empty());
        return events.empty() ? AnalyticsEvent{} : events.back();
    }
    engine::World world;
    GAWrapper* ga = nullptr;
};

TEST_F(GAWrapperTest, EventsCarryTheirExactTexts) {
    using V = std::vector<std::string>;
    struct Case {
        std::function<void(GAWrapper&)> send;
        std::string kind;
        V texts;
        double value;
    } cases[] = {
        {[](GAWrapper& g) { g.DE_Enter(); }, "design", V{"homepage:enter"}, 0},
        {[](GAWrapper& g) { g.DE_ShopSelect(4); }, "design", V{"homepage:shop:skin_4"}, 0},
        {[](GAWrapper& g) { g.HomePageGamePageLevelRepeatDead(9, 2); }, "design",
         V{"homePage:gamePage:repeat:repeat_9:2"}, 0},
        {[](GAWrapper& g) { g.OnUserEnterMainPageClickButtonDesignEvent(); }, "design", V{"homePage: enter"},
         0},
        {[](GAWrapper& g) { g.OnProgressionStart(3); }, "progression", V{"start", "game", "level", "3"}, 0},
        {[](GAWrapper& g) { g.OnProgressionFailScore(3); }, "progression", V{"fail", "game", "level", "3"},
         0},
        {[](GAWrapper& g) { g.OnProgressionClickNextLevel(4); }, "progression",
         V{"complete", "resultPage", "next level", "4"}, 0},
        {[](GAWrapper& g) { g.PE_ResetClickCount(7, 2); }, "progression",
         V{"complete", "continuePage2", "2", "7"}, 0},
        {[](GAWrapper& g) { g.PE_VideoReviveClick(true, 5); }, "progression",
         V{"fail", "Continue_get", "video", "5"}, 0},
        {[](GAWrapper& g) { g.PE_VideoReviveClick(false, 5); }, "progression",
         V{"fail", "Continue_get", "no", "5"}, 0},
        {[](GAWrapper& g) { g.PE_GoldClick(6, true); }, "progression",
         V{"complete", "gold_get", "rewardVideo", "6"}, 0},
        {[](GAWrapper& g) { g.PE_SKinRewardGet(8); }, "progression", V{"complete", "SkinGet_page", "8"}, 0},
        {[](GAWrapper& g) { g.PE_ChallengeFail(2, false); }, "progression",
         V{"fail", "continuePage3", "bomb", "2"}, 0},
        {[](GAWrapper& g) { g.RE_ShopBuySkin(12, 300); }, "resource", V{"sink", "gold", "skin", "skin_12"},
         300},
        {[](GAWrapper& g) { g.RE_VideRevive(); }, "resource", V{"source", "life", "Continue", "videoAd"}, 1},
        {[](GAWrapper& g) { g.RE_TimeRevive(); }, "resource", V{"source", "time", "continue", "videoAd"}, 5},
    };
    for (const Case& c : cases) {
        c.send(*ga);
        AnalyticsEvent e = Last();
        EXPECT_EQ(e.Kind, c.kind);
        EXPECT_EQ(e.Texts, c.texts);
        EXPECT_EQ(e.Value, c.value) << e.ToString();
    }
}

TEST_F(GAWrapperTest, RemoteIntegersParseStrictlyAndFallBackToTheirDefaults) {
    EXPECT_EQ(GAWrapper::InterstitialInterval(), 25); // not ready yet
    struct Case {
        std::string text;
        int expected;
    } cases[] = {{"30", 30},
                 {" 30 ", 30},
                 {"+30", 30},
                 {"-4", -4},
                 {"30a", 25},
                 {"", 25},
                 {"3 0", 25},
                 {"0x1e", 25},
                 {"2147483647", 2147483647},
                 {"2147483648", 25},
                 {"-2147483648", -2147483647 - 1},
                 {"-", 25}};
    for (const Case& c : cases) {
        AnalyticsSdk::DeliverRemoteValues({{"in_interval", c.text}});
        EXPECT_EQ(GAWrapper::InterstitialInterval(), c.expected) << "'" << c.text << "'";
    }
    AnalyticsSdk::DeliverRemoteValues({{"show_ad", "0"}});
    EXPECT_FALSE(GAWrapper::ShowAd());
    AnalyticsSdk::DeliverRemoteValues({{"show_ad", "2"}});
    EXPECT_TRUE(GAWrapper::ShowAd());
    EXPECT_EQ(GAWrapper::ad_inter(), "a1,u"); // absent while ready
    EXPECT_EQ(GAWrapper::ResetAdStartLevel(), 11);
}

} // namespace
} // namespace bp
