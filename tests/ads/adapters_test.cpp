// The three network adapters over the house-ad stand-ins, driven frame by frame: what each
// network serves, the reports its events lead to, and the hand-off of AdMob's events.
#include "ads/AdMob.h"
#include "ads/AdNetworkIds.h"
#include "ads/Ads.h"
#include "ads/FBAd.h"
#include "ads/UAd.h"
#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "sdk/MainThread.h"
#include "sdk/SdkSystem.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bp {
namespace {

using sdk::AnalyticsSdk;
using sdk::HouseAds;

// What one request told its callback. The defaulted equality lets a test compare the whole
// recorded vector at once, so an extra or repeated callback fails it just as a wrong flag does.
struct Outcome {
    bool IsReqSucc, IsRewarded;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

class AdaptersTest : public ::testing::Test {
protected:
    // The order matters here. The device is replaced before Ads is added, because the adapters
    // choose their ids from the platform while they are set up. Remote values go in before
    // GAWrapper and Ads exist, so a derived fixture can have its configuration in place for the
    // first sort of the lists. One frame then runs before the test body starts.
    explicit AdaptersTest(engine::DeviceInfo device = {}, std::map<std::string, std::string> remote = {},
                          double fill = 1) {
        m_device = engine::Device::Info();
        engine::Device::SetInfo(device);
        sdk::ResetAll();
        world.AddSystem<sdk::SdkSystem>();
        for (const char* n : sdk::kNetworks) {
            HouseAds::SetFill(n, fill);
            HouseAds::SetLoadTime(n, 1);
        }
        if (!remote.empty()) AnalyticsSdk::DeliverRemoteValues(remote);
        engine::GameObject* obj = world.GetScene().CreateObject("Ads");
        obj->AddComponent<GAWrapper>();
        ads = obj->AddComponent<Ads>();
        ads->CurrentLevel = [] { return 5; };
        world.Frame();
    }
    ~AdaptersTest() override {
        sdk::ResetAll();
        engine::Device::SetInfo(m_device);
    }
    // The callback captures the fixture and appends in order of arrival, so requests sharing it
    // are told apart only by their position in outcomes.
    AdCallback Record() {
        return [this](bool succ, bool rewarded) { outcomes.push_back({succ, rewarded}); };
    }
    // Loading takes 1 s on each network set up by the constructor; 1.1 s leaves a small margin
    // over that.
    void Loaded() { world.Advance(1.1); }
    // The type has to match the advertiser: a wrong pair makes the cast yield null, which is
    // dereferenced at once.
    template <class T> T& Adapter(Advertiser a) { return *dynamic_cast<T*>(ads->Adapter(a)); }

    engine::World world;
    Ads* ads = nullptr;
    std::vector<Outcome> outcomes;

private:
    engine::DeviceInfo m_device;
};

TEST_F(AdaptersTest, TheDefaultTextServesAdMobsInterstitialWhichClosesAfterTwoSeconds) {
    Loaded();
    ads->ShowInterstitial(Record());
    world.RunFrames(2);
    const auto& shown = HouseAds::Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Network, "admob");
    EXPECT_EQ(shown->Unit, adids::kAdMobInterstitials[0]);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the game is paused under the ad";
    // The ad's two seconds run on although the time scale is 0. At 1.9 s Close is still refused;
    // another 0.2 s makes 2.1 s and it is accepted.
    world.Advance(1.9);
    EXPECT_FALSE(HouseAds::Close());
    world.Advance(0.2);
    EXPECT_TRUE(outcomes.empty());
    ASSERT_TRUE(HouseAds::Close());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // The network's close comes off the main thread: nothing reaches the task before the hand-off.
    EXPECT_EQ(sdk::MainThread::Pending(), 1u);
    EXPECT_FALSE(Adapter<AdMob>(Advertiser::AdMob).m_interstitialTask->IsFinished());
    // Two frames lie between the close and the callback. The first runs the pending hand-off,
    // which finishes the task, and the second lets the scheduler report it.
    world.Frame();
    EXPECT_TRUE(outcomes.empty());
    world.Frame();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, false}}));
    // The same object loads again for the next request.
    Loaded();
    EXPECT_TRUE(Adapter<AdMob>(Advertiser::AdMob).interstitials[0]->IsLoaded());
}

TEST_F(AdaptersTest, AnAdMobVideoRewardsOnlyWhenWatchedToItsEnd) {
    // With "a1" alone the list has a single AdMob entry at index 0, so no other network can serve
    // the request. The new text takes effect when ShowRewardedVideo re-sorts the list.
    AnalyticsSdk::DeliverRemoteValues({{"ad_config", "a1"}});
    Loaded();
    struct Case {
        double watch;
        Outcome expected;
    } cases[] = {{5.1, {true, true}}, {2.0, {true, false}}};
    // Both cases count as a successful request, and only the reward flag depends on the watching
    // time: 5.1 s earns it, 2.0 s does not. Each round clears the outcomes and ends with a load,
    // since the next round needs a loaded video again.
    for (const Case& c : cases) {
        outcomes.clear();
        ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward);
        world.RunFrames(2);
        ASSERT_TRUE(HouseAds::Shown()) << c.watch;
        world.Advance(c.watch);
        ASSERT_TRUE(HouseAds::Close());
        world.RunFrames(3);
        EXPECT_EQ(outcomes, std::vector<Outcome>{c.expected}) << "watched " << c.watch << " s";
        Loaded();
    }
}

TEST_F(AdaptersTest, AdMobMakesAPlacementsVideosOnItsFirstRequest) {
    AnalyticsSdk::DeliverRemoteValues({{"ad_config", "a1"}});
    Loaded();
    AdMob& admob = Adapter<AdMob>(Advertiser::AdMob);
    EXPECT_FALSE(admob.rewards.contains(AdPlacement::ReviveReward));
    EXPECT_TRUE(admob.rewards.contains(AdPlacement::Parking));
    // This request finds no videos for the placement, so it creates them, but they need a second
    // to load. AdMob is the sole entry in the list, so the request fails instead of waiting. The
    // same request succeeds after Loaded().
    ads->ShowRewardedVideo(Record(), AdPlacement::ReviveReward);
    world.RunFrames(4);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false}}));
    ASSERT_TRUE(admob.rewards.contains(AdPlacement::ReviveReward));
    Loaded();
    ads->ShowRewardedVideo(Record(), AdPlacement::ReviveReward);
    world.RunFrames(2);
    ASSERT_TRUE(HouseAds::Shown());
    EXPECT_EQ(HouseAds::Shown()->Unit, adids::kAdMobRewardedSkip[0]); // every placement uses the skip unit
}

TEST_F(AdaptersTest, ASkippedUAdVideoEndsUnrewardedAndLoadsAgain) {
    AnalyticsSdk::DeliverRemoteValues({{"ad_config", "u"}});
    Loaded();
    ads->ShowRewardedVideo(Record(), AdPlacement::CoinReward);
    world.RunFrames(2);
    ASSERT_TRUE(HouseAds::Shown());
    EXPECT_EQ(HouseAds::Shown()->Unit, "rewardedVideo");
    // A video on screen no longer counts as ready. Readiness returns only after the close and
    // another full load, which the end of the test checks.
    EXPECT_FALSE(ads->IsRewardedVideoReady(AdPlacement::CoinReward));
    world.Advance(1);
    ASSERT_TRUE(HouseAds::Close());
    world.RunFrames(2);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, false}}));
    Loaded();
    EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::CoinReward));
}

TEST_F(AdaptersTest, AFailedUAdInterstitialMovesTheRequestOn) {
    AnalyticsSdk::DeliverRemoteValues({{"ad_inter", "u,a1"}});
    Loaded();
    ads->ShowInterstitial(Record());
    world.RunFrames(2);
    ASSERT_TRUE(HouseAds::Shown());
    ASSERT_EQ(ads->Tasks().size(), 1u);
    // The shared pointer keeps the task readable after the scheduler has moved it on, whatever
    // happens to the Tasks() list.
    AdTaskPtr task = ads->Tasks()[0];
    EXPECT_EQ(task->CurrentAdIdx, 0);
    // The failure is reported straight to the adapter's own listener rather than through HouseAds.
    // The task then steps from entry 0, "u", to entry 1, "a1", so its current adapter becomes
    // AdMob.
    Adapter<UAd>(Advertiser::UAd).OnAdsDidFinish("video", sdk::uad::ShowResult::Failed);
    world.RunFrames(2);
    EXPECT_EQ(task->CurrentAdIdx, 1);
    EXPECT_EQ(task->Current->AdBase->Advertiser(), Advertiser::AdMob);
}

TEST_F(AdaptersTest, AnotherBannerRequestReplacesAdMobsView) {
    Loaded(); // the banner keeper is not here: no banner yet
    EXPECT_FALSE(HouseAds::Banner());
    ads->ShowBanner(Record());
    world.RunFrames(2);
    // A banner request is answered when the view has loaded, not when it is closed, so one load
    // gives exactly one outcome. The second request therefore brings the count to two only after
    // its own load.
    Loaded();
    ASSERT_TRUE(HouseAds::Banner());
    EXPECT_EQ(HouseAds::Banner()->Unit, adids::kAdMobBanner);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, false}}));
    ads->ShowBanner(Record());
    world.RunFrames(2);
    EXPECT_FALSE(HouseAds::Banner()) << "the old view went; the new one is loading";
    Loaded();
    EXPECT_TRUE(HouseAds::Banner());
    EXPECT_EQ(outcomes.size(), 2u);
    // Full width on a phone: 720 pixels on a 720-pixel screen.
    EXPECT_EQ(Adapter<AdMob>(Advertiser::AdMob).bannerView->WidthInPixels(), 720);
}

class EmptyNetworksTest : public AdaptersTest {
protected:
    // A fill of 0 makes every load come back empty, while the device and the lists stay at their
    // defaults.
    EmptyNetworksTest() : AdaptersTest({}, {}, 0) {}
};

TEST_F(EmptyNetworksTest, NothingFillsAndEveryRequestFails) {
    Loaded();
    EXPECT_FALSE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
    ads->ShowInterstitial(Record());
    ads->ShowRewardedVideo(Record(), AdPlacement::ReviveReward);
    // The default lists have two entries each. Visiting both, running off the end and calling back
    // takes four frames, so five are enough for the two requests side by side.
    world.RunFrames(5);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false}, {false, false}}));
}

class IpadTest : public AdaptersTest {
protected:
    // Static because the result is an argument to the base constructor, which runs before this
    // object's own members may be used.
    static engine::DeviceInfo Ipad() {
        engine::DeviceInfo d;
        d.Model = "iPad13,1";
        return d;
    }
    IpadTest() : AdaptersTest(Ipad()) {}
};

TEST_F(IpadTest, TheAdMobBannerHasTheFixedSize) {
    ads->ShowBanner(Record());
    world.RunFrames(2);
    AdMob& admob = Adapter<AdMob>(Advertiser::AdMob);
    ASSERT_TRUE(admob.bannerView);
    EXPECT_EQ(admob.bannerView->WidthInPixels(), 640); // 320 dp at 2 pixels a dp
    EXPECT_EQ(admob.bannerView->HeightInPixels(), 100);
}

class AndroidTest : public AdaptersTest {
protected:
    static engine::DeviceInfo Android() {
        engine::DeviceInfo d;
        d.Kind = engine::Platform::Android;
        return d;
    }
    // The texts count ids from 1: "f1" picks the first rewarded id and "f2" the second
    // interstitial id, which is index 1 in kFBAdInterstitials.
    AndroidTest() : AdaptersTest(Android(), {{"ad_config", "f1"}, {"ad_inter", "f2"}}) {}
};

TEST_F(AndroidTest, FBAdsCompletedAndConfirmedVideoRewardsOnce) {
    FBAd& fb = Adapter<FBAd>(Advertiser::FBAd);
    EXPECT_EQ(fb.interstitialAds.size(), 2u);
    EXPECT_EQ(fb.rewards.at(AdPlacement::Parking).size(), 2u);
    Loaded();
    ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward);
    world.RunFrames(2);
    ASSERT_TRUE(HouseAds::Shown());
    EXPECT_EQ(HouseAds::Shown()->Unit, adids::kFBAdRewardedSkip[0]);
    world.Advance(5.1); // completed and confirmed: the first decides
    ASSERT_TRUE(HouseAds::Close());
    world.RunFrames(3);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, true}}));
    // Its interstitial at the second id.
    ads->ShowInterstitial(Record());
    world.RunFrames(2);
    ASSERT_TRUE(HouseAds::Shown());
    EXPECT_EQ(HouseAds::Shown()->Unit, adids::kFBAdInterstitials[1]);
}

TEST_F(AndroidTest, FBAdPassesBannersOnAtOnce) {
    // The task is built by hand with an empty show list and given directly to the adapter.
    // ShowBanner returns true although no banner appears; the task is passed on, finds no further
    // entry and reports failure.
    auto task = std::make_shared<AdTask>(*ads, AdType::Banner, AdPlacement::ReviveReward, Record(),
                                         std::make_shared<AdShowList>());
    EXPECT_TRUE(Adapter<FBAd>(Advertiser::FBAd).ShowBanner(task, 0));
    world.RunFrames(3);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false}}));
}

TEST_F(AdaptersTest, OffAndroidFBAdHasNoIdsAndPassesEverythingOn) {
    FBAd& fb = Adapter<FBAd>(Advertiser::FBAd);
    EXPECT_TRUE(fb.interstitialAds.empty());
    AnalyticsSdk::DeliverRemoteValues({{"ad_config", "f1"}});
    Loaded();
    ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward); // the request re-sorts; readiness does not
    world.RunFrames(4);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false}}));
    // Checked after the request, because by then the list holds FBAd alone. Before it, readiness
    // would still have been judged on the default list.
    EXPECT_FALSE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
}

} // namespace
} // namespace bp
