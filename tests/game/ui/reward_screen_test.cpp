// What the reward offers share, on a bare scene with a scheduler over one fake network: one video
// request at a time whose answer reaches only a live screen (while the always-step runs in any
// case), the video button that follows the network's readiness every half second, the decline
// button after 2 s, and the way on taken once and not while a video is asked for.
#include "ads/AdTask.h"
#include "ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ui/RewardScreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace bp {
namespace {

// Ready when the test says; each show is watched to its end at once.
class ReadyNetwork : public AdBase {
public:
    static inline bool Ready = false;
    bp::Advertiser Advertiser() const override { return bp::Advertiser::AdMob; }
    void Init() override {}
    bool IsRewardedVideoReady(AdPlacement) const override { return Ready; }
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t) override {
        task->OnAdCompletedSuccess(true);
        return true;
    }
};

// Counts what reaches it in places that outlive it.
struct Heard {
    std::vector<bool> Answers;
    int Always = 0;
};

class Offer : public VideoOfferScreen {
public:
    bool Ask(Heard& heard) {
        return RequestVideo(
            AdPlacement::CoinReward, [&heard](bool, bool rewarded) { heard.Answers.push_back(rewarded); },
            [&heard] { ++heard.Always; });
    }
    using VideoOfferScreen::LeaveForNextLevel;

protected:
    void Start() override { StartOffer(AdPlacement::CoinReward); }
    void Update() override { PollVideo(); }
};

struct RewardScreenTest : ::testing::Test {
    RewardScreenTest() {
        ReadyNetwork::Ready = false;
        Ads::MakeAdapters = [] {
            std::vector<std::unique_ptr<AdBase>> out;
            out.push_back(std::make_unique<ReadyNetwork>());
            return out;
        };
        world.GetScene().CreateObject("Ads")->AddComponent<Ads>();
        offer = world.GetScene().CreateObject("Offer")->AddComponent<Offer>();
        offer->BtnGet = world.GetScene().CreateObject("BtnGet")->AddComponent<engine::Button>();
        offer->BtnShine = world.GetScene().CreateObject("BtnShine");
        offer->Loading = world.GetScene().CreateObject("Loading");
        offer->BtnNoThank = world.GetScene().CreateObject("BtnNoThank");
        world.Frame(); // Start
    }
    ~RewardScreenTest() override { Ads::MakeAdapters = nullptr; }
    bool Ready() const { return offer->BtnGet->Interactable() && offer->BtnShine->ActiveSelf(); }
    bool Waiting() const { return !offer->BtnGet->Interactable() && offer->Loading->ActiveSelf(); }

    engine::World world;
    Offer* offer = nullptr;
};

TEST_F(RewardScreenTest, OneRequestAtATimeAndItsAnswerEndsIt) {
    Heard heard;
    EXPECT_TRUE(offer->Ask(heard));
    EXPECT_TRUE(offer->IsRequesting());
    EXPECT_FALSE(offer->Ask(heard)); // the second tap while it runs
    EXPECT_FALSE(offer->LeaveForNextLevel());
    world.RunFrames(4);
    EXPECT_EQ(heard.Answers, std::vector<bool>{true});
    EXPECT_EQ(heard.Always, 1);
    EXPECT_FALSE(offer->IsRequesting());
    EXPECT_TRUE(offer->Ask(heard)); // a new request once the answer came
    world.RunFrames(4);
    EXPECT_EQ(heard.Answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(offer->LeaveForNextLevel());
    EXPECT_FALSE(offer->LeaveForNextLevel()); // taken once
}

TEST_F(RewardScreenTest, AnAnswerAfterTheScreenWentRunsOnlyTheAlwaysStep) {
    Heard heard;
    EXPECT_TRUE(offer->Ask(heard));
    engine::Destroy(offer->GetGameObject());
    world.RunFrames(4);
    EXPECT_EQ(heard.Always, 1);
    EXPECT_TRUE(heard.Answers.empty());
}

TEST_F(RewardScreenTest, NoSchedulerNoRequest) {
    engine::Destroy(Ads::Instance()->GetGameObject());
    world.Frame();
    Heard heard;
    EXPECT_FALSE(offer->Ask(heard));
    EXPECT_FALSE(offer->IsRequesting());
}

TEST_F(RewardScreenTest, TheVideoButtonFollowsReadinessEveryHalfSecondAndTheDeclineComesAfterTwo) {
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(offer->BtnNoThank->ActiveSelf());
    ReadyNetwork::Ready = true;
    world.Advance(0.4);
    EXPECT_TRUE(Waiting()); // not checked again yet
    world.Advance(0.2);
    EXPECT_TRUE(Ready());
    EXPECT_FALSE(offer->BtnNoThank->ActiveSelf());
    world.Advance(1.5);
    EXPECT_TRUE(offer->BtnNoThank->ActiveSelf());
    ReadyNetwork::Ready = false;
    world.Advance(0.6);
    EXPECT_TRUE(Waiting());
}

} // namespace
} // namespace bp
