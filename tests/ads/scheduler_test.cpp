// The ad scheduler over scripted adapters: waterfall parsing and walking, completion, pacing and
// the banner keeper, frame by frame.
#include "ads/Ads.h"
#include "ads/BannerAd.h"
#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bp {
namespace {

using sdk::AnalyticsSdk;

// An adapter whose loaded ads the test sets; it records each show request and either passes the
// task on or keeps it, for the test to report on.
class ScriptedAd : public AdBase {
public:
    // All the fakes write to one shared log, so the order of visits across networks can be
    // compared. The log is held by reference and belongs to the fixture.
    ScriptedAd(bp::Advertiser network, std::vector<std::string>& visits)
        : m_network(network), m_visits(visits) {}
    // Inside the class this method's name hides the enum of the same name, which is why the return
    // type is written with bp::.
    bp::Advertiser Advertiser() const override { return m_network; }
    void Init() override {}
    bool ShowBanner(const AdTaskPtr& task, int32_t idIdx) override {
        return Show("banner", task, idIdx, BannerLoaded);
    }
    bool ShowInterstitial(const AdTaskPtr& task, int32_t idIdx) override {
        // The range check comes first because a piece without a number, such as "u", arrives as
        // index -1. Here such an entry counts as not loaded, so a test that wants UAd to serve an
        // interstitial writes "u1".
        return Show("interstitial", task, idIdx,
                    idIdx >= 0 && idIdx < int32_t(Interstitials.size()) && Interstitials[size_t(idIdx)]);
    }
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx) override {
        // Like the UAd network, a scripted UAd ignores the index.
        return Show("rewarded", task, idIdx,
                    RewardedLoaded && (idIdx == 0 || m_network == bp::Advertiser::UAd));
    }
    bool IsRewardedVideoReady(AdPlacement placement) const override {
        ReadyAsked.push_back(placement);
        return RewardedLoaded;
    }

    bool BannerLoaded = false, RewardedLoaded = false;
    std::vector<bool> Interstitials;
    // Set by Show and not cleared afterwards. Holding the shared pointer lets a test report on the
    // task even after the scheduler has dropped it.
    AdTaskPtr Showing; // the task whose ad is on screen
    mutable std::vector<AdPlacement> ReadyAsked;

private:
    // The visit is logged before the loaded check, so refused requests show up too, for example as
    // "a:interstitial:0". A refusal passes the task on from within this call. An accepted task
    // stays open until the test reports on it through Showing.
    bool Show(const char* format, const AdTaskPtr& task, int32_t idIdx, bool loaded) {
        m_visits.push_back(std::string(NetworkLetter()) + ":" + format + ":" + std::to_string(idIdx));
        if (!loaded) {
            task->ReqNextAd();
            return false;
        }
        Showing = task;
        return true;
    }
    const char* NetworkLetter() const {
        return m_network == Advertiser::AdMob ? "a" : m_network == Advertiser::FBAd ? "f" : "u";
    }
    bp::Advertiser m_network;
    std::vector<std::string>& m_visits;
};

struct Outcome {
    bool IsReqSucc, IsRewarded;
    uint64_t Frame;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

class SchedulerTest : public ::testing::Test {
protected:
    explicit SchedulerTest(const std::vector<Advertiser>& networks = {Advertiser::AdMob, Advertiser::FBAd,
                                                                      Advertiser::UAd}) {
        AnalyticsSdk::Reset();
        engine::Clock::SetFixed({2026, 5, 1, 12, 0, 0});
        Ads::MakeAdapters = [this, networks] {
            std::vector<std::unique_ptr<AdBase>> out;
            for (Advertiser n : networks) {
                auto ad = std::make_unique<ScriptedAd>(n, visits);
                fakes[n] = ad.get();
                out.push_back(std::move(ad));
            }
            return out;
        };
        services = world.GetScene().CreateObject("Services");
        services->AddComponent<GAWrapper>();
        ads = services->AddComponent<Ads>();
        ads->CurrentLevel = [this] { return level; };
        world.Frame();
    }

public:
    ~SchedulerTest() override {
        Ads::MakeAdapters = nullptr;
        engine::Clock::UseSystem();
        AnalyticsSdk::Reset();
    }

protected:
    AdCallback Record() {
        return [this](bool succ, bool rewarded) {
            outcomes.push_back({succ, rewarded, engine::Time::FrameCount()});
        };
    }
    void Remote(const std::map<std::string, std::string>& values) {
        AnalyticsSdk::DeliverRemoteValues(values);
    }
    ScriptedAd& Fake(Advertiser n) { return *fakes.at(n); }

    engine::World world;
    engine::GameObject* services = nullptr;
    Ads* ads = nullptr;
    int32_t level = 1;
    std::vector<std::string> visits;
    std::vector<Outcome> outcomes;
    std::map<Advertiser, ScriptedAd*> fakes;
};

// Reduces each entry to its network and index, since the adapter pointers differ from run to run
// and would not make readable expected values.
std::vector<std::pair<Advertiser, int32_t>> Entries(const AdShowList& list) {
    std::vector<std::pair<Advertiser, int32_t>> out;
    for (const AdShow& s : list)
        out.emplace_back(s.AdBase->Advertiser(), s.IdIdx);
    return out;
}

// The number in the text counts from 1 and the stored index from 0, so "a2" gives 1, "a0" gives -1
// and "a-1" gives -2. A missing or unreadable number also gives -1, and the piece is kept. A piece
// is dropped only when its first character names no network.
TEST_F(SchedulerTest, ConfigurationTextPieces) {
    using E = std::vector<std::pair<Advertiser, int32_t>>;
    constexpr auto A = Advertiser::AdMob, F = Advertiser::FBAd, U = Advertiser::UAd;
    struct Case {
        const char* text;
        E expected;
    } cases[] = {
        {"a1,u", E{{A, 0}, {U, -1}}},
        {"a2,f1,u", E{{A, 1}, {F, 0}, {U, -1}}},
        {" u", E{}}, // a leading space is not a network letter
        {"a,a0,a-1", E{{A, -1}, {A, -1}, {A, -2}}},
        {"A3,U", E{{A, 2}, {U, -1}}},             // letters are lower-cased
        {",,u,,", E{{U, -1}}},                    // empty pieces are skipped
        {"x1,a 2 ,f+3", E{{A, 1}, {F, 2}}},       // white space around the number and a sign are fine
        {"a2x,u9999999999", E{{A, -1}, {U, -1}}}, // not a number, out of 32 bits
        {"u,u,a1", E{{U, -1}, {U, -1}, {A, 0}}},
        {"", E{}},
    };
    // The same scheduler parses every text in turn, so the cases also show that ParseCfg empties
    // the scratch list before filling it.
    for (const Case& c : cases) {
        ads->ParseCfg(c.text);
        EXPECT_EQ(Entries(ads->ScratchList()), c.expected) << "'" << c.text << "'";
    }
}

class TwoNetworkTest : public SchedulerTest {
protected:
    TwoNetworkTest() : SchedulerTest({Advertiser::AdMob, Advertiser::UAd}) {}
};

// The parser accepts the letter, but there is no adapter to point to. The piece leaves no gap: the
// list is one entry long and starts with UAd.
TEST_F(TwoNetworkTest, APieceForAMissingNetworkIsDropped) {
    ads->ParseCfg("f1,u");
    EXPECT_EQ(Entries(ads->ScratchList()),
              (std::vector<std::pair<Advertiser, int32_t>>{{Advertiser::UAd, -1}}));
}

TEST_F(SchedulerTest, NothingLoadedWalksEveryEntryOneFrameEachThenFails) {
    // With the default "a1,u" the walk visits AdMob at start + 1 and UAd at start + 2. At start +
    // 3 it finds the list used up, and at start + 4 the callback reports the failure.
    const uint64_t start = engine::Time::FrameCount();
    ads->ShowInterstitial(Record());
    EXPECT_TRUE(visits.empty()); // nothing happens within the request
    EXPECT_EQ(ads->Tasks().size(), 1u);
    world.Frame();
    EXPECT_EQ(visits, (std::vector<std::string>{"a:interstitial:0"}));
    world.Frame();
    EXPECT_EQ(visits, (std::vector<std::string>{"a:interstitial:0", "u:interstitial:-1"}));
    world.RunFrames(2);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false, start + 4}}));
    EXPECT_TRUE(ads->Tasks().empty());
}

TEST_F(SchedulerTest, AnEmptyListFailsTwoFramesAfterTheRequest) {
    // This text is not blank, so it replaces the default list, but its only piece names no network
    // and the new list is empty. The walk ends in the first frame and the callback follows in the
    // second.
    Remote({{"ad_inter", " u"}});
    const uint64_t start = engine::Time::FrameCount();
    ads->ShowInterstitial(Record());
    world.RunFrames(3);
    EXPECT_TRUE(visits.empty());
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, false, start + 2}}));
}

TEST_F(SchedulerTest, TheSecondNetworkServesAndTheCallbackComesOneFrameAfterTheClose) {
    Fake(Advertiser::AdMob).Interstitials = {false};
    Remote({{"ad_inter", "a1,u1"}});
    Fake(Advertiser::UAd).Interstitials = {true};
    ads->ShowInterstitial(Record());
    world.RunFrames(2);
    ASSERT_EQ(visits, (std::vector<std::string>{"a:interstitial:0", "u:interstitial:0"}));
    AdTaskPtr shown = Fake(Advertiser::UAd).Showing;
    ASSERT_TRUE(shown);
    // The scheduler sets no time limit on an ad that is on screen: the task stays open until the
    // adapter reports. OnAdCompletedSuccess finishes it at once, while the callback waits for the
    // next frame.
    world.RunFrames(30); // the ad is on screen: no callback
    EXPECT_TRUE(outcomes.empty());
    shown->OnAdCompletedSuccess(); // closed
    EXPECT_TRUE(shown->IsFinished());
    EXPECT_TRUE(outcomes.empty());
    const uint64_t closed = engine::Time::FrameCount();
    world.RunFrames(3);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, false, closed + 1}}));
}

TEST_F(SchedulerTest, TheFirstReportDecidesAndLaterOnesAreDropped) {
    Fake(Advertiser::AdMob).RewardedLoaded = true;
    ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward);
    world.RunFrames(2);
    AdTaskPtr task = Fake(Advertiser::AdMob).Showing;
    ASSERT_TRUE(task);
    // Networks may report a reward and a close separately. The first report settles both flags, so
    // the unrewarded close that follows cannot take the reward away. Called without an argument,
    // the method reports an unrewarded success.
    task->OnAdCompletedSuccess(true);  // reward earned
    task->OnAdCompletedSuccess(false); // then closed
    world.RunFrames(3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].IsReqSucc);
    EXPECT_TRUE(outcomes[0].IsRewarded);
    // A late pass-on walks the rest of the list but never calls back again.
    task->ReqNextAd();
    // The finished task still goes on to UAd's entry, which refuses it, and then past the end of
    // the list. The failure that would normally follow is suppressed because the callback has
    // already been used.
    world.RunFrames(4);
    EXPECT_EQ(visits.back(), "u:rewarded:-1");
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(SchedulerTest, AThrowingCallbackIsLoggedAndOtherRequestsCarryOn) {
    engine::LogCapture log;
    // Both requests fail on their fourth frame. The exception from the first must not stop the
    // banner's callback, and the task that threw must still leave Tasks().
    ads->ShowInterstitial([](bool, bool) { throw std::runtime_error("screen gone"); });
    ads->ShowBanner(Record());
    world.RunFrames(6);
    EXPECT_TRUE(log.Contains("screen gone", engine::LogLevel::Warning));
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(ads->Tasks().empty());
}

TEST_F(SchedulerTest, EveryPlacementWalksTheSkipListWithItsOwnPlacement) {
    Fake(Advertiser::UAd).RewardedLoaded = true;
    // One ready entry is enough: AdMob is asked first and says no, then UAd says yes. The adapters
    // are asked about the caller's placement even though the list is shared by all of them.
    EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::Parking));
    EXPECT_EQ(Fake(Advertiser::AdMob).ReadyAsked, std::vector<AdPlacement>{AdPlacement::Parking});
    EXPECT_EQ(ads->RewardedList(AdPlacement::CoinReward), ads->RewardedList(AdPlacement::SkipReward));
    ads->ShowRewardedVideo(Record(), AdPlacement::CoinReward);
    world.RunFrames(2);
    ASSERT_TRUE(Fake(Advertiser::UAd).Showing);
    EXPECT_EQ(Fake(Advertiser::UAd).Showing->Placement, AdPlacement::CoinReward);
}

TEST_F(SchedulerTest, RemoteValuesArrivingAfterStartReSortTheLists) {
    EXPECT_EQ(Entries(ads->InterstitialList()),
              (std::vector<std::pair<Advertiser, int32_t>>{{Advertiser::AdMob, 0}, {Advertiser::UAd, -1}}));
    auto oldRewarded = ads->RewardedList(AdPlacement::SkipReward);
    const AdShowList* interstitials = &ads->InterstitialList();
    ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward); // keeps walking the old list
    Remote({{"ad_inter", "f2,a1"}, {"ad_config", "u,f1"}});
    // Nothing changes until a request of the format re-sorts.
    EXPECT_EQ(ads->InterstitialList().size(), 2u);
    EXPECT_EQ(ads->InterstitialList()[0].AdBase->Advertiser(), Advertiser::AdMob);
    ads->ShowInterstitial(Record());
    EXPECT_EQ(&ads->InterstitialList(), interstitials); // the same list object, new contents
    EXPECT_EQ(Entries(ads->InterstitialList()),
              (std::vector<std::pair<Advertiser, int32_t>>{{Advertiser::FBAd, 1}, {Advertiser::AdMob, 0}}));
    ads->ShowBanner(Record());
    EXPECT_EQ(Entries(ads->BannerList()),
              (std::vector<std::pair<Advertiser, int32_t>>{{Advertiser::UAd, -1}, {Advertiser::FBAd, 0}}));
    ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward);
    EXPECT_NE(ads->RewardedList(AdPlacement::SkipReward), oldRewarded); // a new list object
    EXPECT_EQ(oldRewarded->size(), 2u);
    world.RunFrames(1);
    // The first rewarded task visits the old list's first entry, the new one the new list's.
    EXPECT_EQ(visits,
              (std::vector<std::string>{"a:rewarded:0", "f:interstitial:1", "u:banner:-1", "u:rewarded:-1"}));
    // A text of nothing but white space keeps the list as it was, whatever white space it is;
    // one with anything else in it (an invalid byte, a zero-width joiner) is a list.
    struct Blank {
        const char* text;
        bool keeps;
    };
    for (const Blank& b :
         {Blank{"  ", true}, Blank{"\t\r\n", true}, Blank{"\u00A0", true}, Blank{" \u2003 ", true},
          Blank{"\u3000\u2028\u205F", true}, Blank{"\xA0", false}, Blank{"\u200D", false}}) {
        Remote({{"ad_inter", "f2,a1"}});
        ads->ShowInterstitial(Record());
        Remote({{"ad_inter", b.text}});
        ads->ShowInterstitial(Record());
        EXPECT_EQ(ads->InterstitialList().size(), b.keeps ? 2u : 0u) << b.text;
    }
}

TEST_F(SchedulerTest, AVideoIsReadyWhateverTheRemoteSwitchSays) {
    Fake(Advertiser::UAd).RewardedLoaded = true;
    Remote({{"show_ad", "0"}});
    for (AdPlacement p : {AdPlacement::CoinReward, AdPlacement::Parking, AdPlacement::SkipReward})
        EXPECT_TRUE(ads->IsRewardedVideoReady(p));
    Fake(Advertiser::UAd).RewardedLoaded = false;
    EXPECT_FALSE(ads->IsRewardedVideoReady(AdPlacement::CoinReward));
}

TEST_F(SchedulerTest, TimeRuleWaitsStrictlyLongerThanTheInterval) {
    struct Step {
        double advance;
        int32_t level;
        bool expected;
    } steps[] = {
        {100, 1, false}, // below the start level
        {0, 2, false},
        {0, 3, true}, // 100 s since start-up
    };
    // The clock moves only in the first step, so the refusal at level 2 and the permission at
    // level 3 differ by level alone. Before any interstitial has been played, the interval counts
    // from start-up.
    for (const Step& s : steps) {
        engine::Clock::Advance(s.advance);
        level = s.level;
        EXPECT_EQ(ads->CanPlayInterstitial(), s.expected) << "level " << s.level;
    }
    // Restarts the interval. The default is 25 s: 24.999 and exactly 25 are refused, and 25.01 is
    // allowed.
    ads->PlayedInterstitialAds();
    engine::Clock::Advance(24.999);
    EXPECT_FALSE(ads->CanPlayInterstitial());
    engine::Clock::Advance(0.001); // exactly 25.0 s
    EXPECT_FALSE(ads->CanPlayInterstitial());
    engine::Clock::Advance(0.01);
    EXPECT_TRUE(ads->CanPlayInterstitial());
    // The interval is read at each question, not stored at the last ad, so 25.01 s is suddenly too
    // short. In the next step "show_ad" set to 0 refuses although 1 s has long passed.
    Remote({{"in_interval", "40"}});
    EXPECT_FALSE(ads->CanPlayInterstitial());
    Remote({{"show_ad", "0"}, {"in_interval", "1"}});
    EXPECT_FALSE(ads->CanPlayInterstitial());
}

TEST_F(SchedulerTest, TimeRuleCountsFromStartUp) {
    level = 3;
    engine::Clock::Advance(25.0);
    EXPECT_FALSE(ads->CanPlayInterstitial());
    engine::Clock::Advance(0.5);
    EXPECT_TRUE(ads->CanPlayInterstitial());
}

TEST_F(SchedulerTest, LevelRuleCountsLevelsSinceTheLastInterstitial) {
    // "in_ruler" set to 1 switches from seconds to levels, and this test never moves the clock
    // itself. With "in_played" at 2 and an ad played at level 5, level 6 is too early and level 7
    // is allowed: reaching the distance is enough here, unlike the time rule.
    Remote({{"in_ruler", "1"}, {"in_played", "2"}});
    level = 3;
    EXPECT_TRUE(ads->CanPlayInterstitial()); // the first one may come at the start level
    level = 5;
    ads->PlayedInterstitialAds();
    struct Case {
        int32_t level;
        bool expected;
    } cases[] = {{5, false}, {6, false}, {7, true}, {8, true}};
    for (const Case& c : cases) {
        level = c.level;
        EXPECT_EQ(ads->CanPlayInterstitial(), c.expected) << "level " << c.level;
    }
}

TEST_F(SchedulerTest, ARewardedVideoOnThisLevelBlocksInterstitials) {
    Remote({{"in_ruler", "1"}, {"in_startlv", "0"}});
    engine::Clock::Advance(1000);
    level = 9;
    EXPECT_TRUE(ads->CanPlayInterstitial());
    // The block applies under both rules and only while the level equals the stored one. Moving to
    // level 10 lifts it without any reset.
    ads->LastRewardVideoLevel = 9;
    EXPECT_FALSE(ads->CanPlayInterstitial());
    Remote({{"in_ruler", "0"}});
    EXPECT_FALSE(ads->CanPlayInterstitial());
    level = 10;
    EXPECT_TRUE(ads->CanPlayInterstitial());
}

TEST_F(SchedulerTest, BannerKeeperRetriesHalfASecondOfGameTimeAfterAFailure) {
    auto* keeper = services->AddComponent<BannerAd>();
    ASSERT_TRUE(keeper);
    auto bannerVisits = [this] {
        // The default list has one AdMob entry, so each banner request adds exactly one such visit
        // and the count equals the number of requests.
        return std::count(visits.begin(), visits.end(), std::string("a:banner:0"));
    };
    world.RunFrames(5); // first frame: one request; it fails four frames later
    EXPECT_EQ(bannerVisits(), 1);
    // Stops two frames short of half a second after the failure, when no retry may have happened
    // yet. The next four frames cover those two and the frames the new request needs to reach the
    // adapter.
    world.Advance(0.5 - 2.0 / 60);
    EXPECT_EQ(bannerVisits(), 1);
    world.RunFrames(4);
    EXPECT_EQ(bannerVisits(), 2);
    // Paused game time holds the retry.
    engine::Time::SetTimeScale(0);
    world.Advance(3);
    EXPECT_EQ(bannerVisits(), 2);
    engine::Time::SetTimeScale(1);
    Fake(Advertiser::AdMob).BannerLoaded = true;
    // With AdMob now loaded the third request is kept instead of passed on. The keeper must see
    // its success before it stops, which is why the test reports it by hand.
    world.Advance(1);
    EXPECT_EQ(bannerVisits(), 3);
    Fake(Advertiser::AdMob).Showing->OnAdCompletedSuccess(); // loaded: never asked again
    world.Advance(5);
    EXPECT_EQ(bannerVisits(), 3);
}

TEST_F(SchedulerTest, NoBannerIsEverRequestedWhenAdsAreOffAtTheFirstFrame) {
    // The keeper decides in its first frame. Turning "show_ad" back on later does not make it ask,
    // even after three more seconds.
    Remote({{"show_ad", "0"}});
    services->AddComponent<BannerAd>();
    world.Advance(3);
    Remote({{"show_ad", "1"}});
    world.Advance(3);
    EXPECT_TRUE(visits.empty());
}

} // namespace
} // namespace bp
