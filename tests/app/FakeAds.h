#pragma once
// A fake ad network for the screens' tests: its rewarded video is ready when the test says, and
// each show ends at once as the test chose. FakeAdsFirst installs it before the game starts.

#include "ads/AdTask.h"
#include "ads/Ads.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <memory>
#include <vector>

namespace bp::testing {

// A network whose rewarded video is ready when the test says, and which ends each show at once
// as the test chose: watched to the end, closed early, or not served.
class FakeVideoNetwork : public AdBase {
public:
    enum class Outcome { Rewarded, ClosedEarly, Failed };
    static inline bool Ready = false;
    static inline Outcome Next = Outcome::Rewarded;
    static inline int Shows = 0, Interstitials = 0;

    bp::Advertiser Advertiser() const override { return bp::Advertiser::AdMob; }
    void Init() override {}
    bool IsRewardedVideoReady(AdPlacement) const override { return Ready; }
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t) override {
        ++Shows;
        if (Next == Outcome::Failed) {
            task->ReqNextAd();
            return false;
        }
        task->OnAdCompletedSuccess(Next == Outcome::Rewarded);
        return true;
    }
    bool ShowInterstitial(const AdTaskPtr& task, int32_t) override {
        ++Interstitials;
        task->ReqNextAd();
        return false;
    }
};

// Installs the fake before the game (and its scheduler) starts.
struct FakeAdsFirst {
    FakeAdsFirst() {
        sdk::AnalyticsSdk::Reset();
        FakeVideoNetwork::Ready = false;
        FakeVideoNetwork::Next = FakeVideoNetwork::Outcome::Rewarded;
        FakeVideoNetwork::Shows = FakeVideoNetwork::Interstitials = 0;
        Ads::MakeAdapters = [] {
            std::vector<std::unique_ptr<AdBase>> out;
            out.push_back(std::make_unique<FakeVideoNetwork>());
            return out;
        };
    }
    ~FakeAdsFirst() {
        Ads::MakeAdapters = nullptr;
        sdk::AnalyticsSdk::Reset();
    }
};

} // namespace bp::testing
