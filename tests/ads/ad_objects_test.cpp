// What the adapters with ad objects of their own share: the object an id index names, a show that
// falls back to loading and passing the task on, and whether a placement has an object loaded.
#include "ads/AdObjects.h"
#include "ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <vector>

namespace bp {
namespace {

struct FakeAd {
    bool Loaded = false;
    int Shows = 0;
    bool IsLoaded() const { return Loaded; }
    void Show() { ++Shows; }
};

AdObjects<FakeAd> Made(std::initializer_list<bool> loaded) {
    AdObjects<FakeAd> ads;
    for (bool l : loaded)
        ads.push_back(std::make_unique<FakeAd>(FakeAd{l}));
    return ads;
}

TEST(AdObjectsTest, AnIdIndexNamesAnObjectOnlyInsideItsPlacementsList) {
    PlacementAdObjects<FakeAd> ads;
    ads[AdPlacement::SkipReward] = Made({false, true});
    const auto& skip = ads[AdPlacement::SkipReward];
    EXPECT_EQ(AdAt(skip, 0), skip[0].get());
    EXPECT_EQ(AdAt(skip, 1), skip[1].get());
    EXPECT_EQ(AdAt(skip, 2), nullptr);
    EXPECT_EQ(AdAt(skip, -1), nullptr);
    EXPECT_EQ(AdAt(ads, AdPlacement::SkipReward, 1), skip[1].get());
    EXPECT_EQ(AdAt(ads, AdPlacement::Parking, 0), nullptr);
}

TEST(AdObjectsTest, APlacementIsReadyWhenAnyOfItsObjectsIsLoaded) {
    PlacementAdObjects<FakeAd> ads;
    ads[AdPlacement::SkipReward] = Made({false, true});
    ads[AdPlacement::Parking] = Made({false, false});
    ads[AdPlacement::CoinReward] = Made({});
    EXPECT_TRUE(AnyLoaded(ads, AdPlacement::SkipReward, &FakeAd::IsLoaded));
    EXPECT_FALSE(AnyLoaded(ads, AdPlacement::Parking, &FakeAd::IsLoaded));
    EXPECT_FALSE(AnyLoaded(ads, AdPlacement::CoinReward, &FakeAd::IsLoaded));
    EXPECT_FALSE(AnyLoaded(ads, AdPlacement::ReviveReward, &FakeAd::IsLoaded)); // no list at all
}

struct ShowOrPassOnTest : ::testing::Test {
    ShowOrPassOnTest() {
        Ads::MakeAdapters = [] { return std::vector<std::unique_ptr<AdBase>>{}; };
        ads = world.GetScene().CreateObject("Ads")->AddComponent<Ads>();
    }
    ~ShowOrPassOnTest() override { Ads::MakeAdapters = nullptr; }
    // A task whose list is empty: passed on, it runs off the end and calls back (false, false).
    AdTaskPtr Task() {
        return std::make_shared<AdTask>(
            *ads, AdType::Interstitial, AdPlacement::ReviveReward,
            [this](bool succ, bool rewarded) {
                outcomes.push_back({succ, rewarded});
            },
            std::make_shared<AdShowList>());
    }
    engine::World world;
    Ads* ads = nullptr;
    std::vector<std::pair<bool, bool>> outcomes;
    int reloads = 0;
};

TEST_F(ShowOrPassOnTest, ALoadedObjectIsShownAndTheTaskStaysWithTheAdapter) {
    FakeAd ad{true};
    AdTaskPtr task = Task();
    EXPECT_TRUE(ShowOrPassOn(task, &ad, &FakeAd::IsLoaded, [this] { ++reloads; }));
    world.RunFrames(3);
    EXPECT_EQ(ad.Shows, 1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(task->CurrentAdIdx, -1);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(ShowOrPassOnTest, AMissingOrUnloadedObjectLoadsAndPassesTheTaskOn) {
    FakeAd unloaded{false};
    for (FakeAd* ad : {&unloaded, static_cast<FakeAd*>(nullptr)}) {
        SCOPED_TRACE(ad ? "not loaded" : "no object");
        outcomes.clear();
        reloads = 0;
        AdTaskPtr task = Task();
        EXPECT_FALSE(ShowOrPassOn(task, ad, &FakeAd::IsLoaded, [this] { ++reloads; }));
        EXPECT_EQ(reloads, 1);
        world.RunFrames(2);
        EXPECT_EQ(task->CurrentAdIdx, 0); // it moved on
        EXPECT_EQ(outcomes, (std::vector<std::pair<bool, bool>>{{false, false}}));
    }
    EXPECT_EQ(unloaded.Shows, 0);
}

} // namespace
} // namespace bp
