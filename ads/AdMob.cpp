#include "ads/AdMob.h"

#include "ads/AdNetworkIds.h"
#include "engine/core/Log.h"
#include "framework/utils/CUtils.h"
#include "sdk/MainThread.h"

namespace bp {

using namespace sdk::admob;

// The shared cell holds a plain pointer back to the adapter. Posted calls keep only weak
// references to the cell, so they never extend the adapter's life.
AdMob::AdMob() : m_self(std::make_shared<AdMob*>(this)) {}

AdMob::~AdMob() {
    *m_self = nullptr;
}

void AdMob::OnMain(std::function<void(AdMob&)> call) {
    // The weak reference is taken here, before posting. When the call runs, both a vanished cell
    // and a nulled pointer mean that the adapter is gone, and the call is dropped.
    std::weak_ptr<AdMob*> self = m_self;
    sdk::MainThread::Post([self, call = std::move(call)] {
        if (auto s = self.lock(); s && *s) call(**s);
    });
}

void AdMob::InitSdkParams() {
    appid = adids::kAdMobAppId;
    unitid_banner = adids::kAdMobBanner;
    interstitialIds.assign(adids::kAdMobInterstitials.begin(), adids::kAdMobInterstitials.end());
    // SkipReward is the one placement given ids; RequestRewardAd lets the others borrow them.
    rewardUnitIds[AdPlacement::SkipReward].assign(adids::kAdMobRewardedSkip.begin(),
                                                  adids::kAdMobRewardedSkip.end());
}

void AdMob::Init() {
    // The ids must be in place before any request: a rewarded request made without them would
    // store an empty list for its placement, and later requests would find that list and never
    // fill it.
    InitSdkParams();
    Initialize(appid);
    RequestInterstitial();
    RequestRewardAd(AdPlacement::Parking);
    RequestRewardAd(AdPlacement::CoinReward);
    RequestRewardAd(AdPlacement::SkipReward);
}

void AdMob::RequestInterstitial() {
    for (size_t i = 0; i < interstitialIds.size(); ++i) {
        // Ads are appended in id order, so interstitials[i] belongs to interstitialIds[i] and a
        // waterfall's id index selects the right ad. Later calls find the objects already made and
        // only load those that are not loaded.
        if (interstitials.size() <= i) {
            auto ad = std::make_unique<InterstitialAd>(interstitialIds[i]);
            ad->OnAdClosed = [this](const std::string& sender, const std::string& args) {
                OnMain([sender, args](AdMob& self) {
                    if (self.m_interstitialTask) self.m_interstitialTask->OnAdCompletedSuccess();
                    // Runs once per close, not once per pass of the loop that made the ad.
                    // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
                    engine::Log::Info("HandleAdClosed event received. sender: " + sender + ", args: " + args);
                    self.RequestInterstitial();
                });
            };
            interstitials.push_back(std::move(ad));
        }
        if (!interstitials[i]->IsLoaded()) interstitials[i]->LoadAd(AdRequest{});
    }
}

void AdMob::RequestRewardAd(AdPlacement placement) {
    auto it = rewards.find(placement);
    if (it == rewards.end()) {
        auto ids = rewardUnitIds.find(placement);
        if (ids == rewardUnitIds.end()) ids = rewardUnitIds.begin();
        AdObjects<RewardedAd> made;
        if (ids != rewardUnitIds.end())
            for (const std::string& id : ids->second) {
                auto ad = std::make_unique<RewardedAd>(id);
                ad->OnAdClosed = [this, placement](const std::string&, const std::string&) {
                    OnMain([placement](AdMob& self) {
                        engine::Log::Info("ads Close");
                        self.RequestRewardAd(placement);
                        if (self.m_rewardedTask) self.m_rewardedTask->OnAdCompletedSuccess(false);
                    });
                };
                ad->OnUserEarnedReward = [this](const Reward& reward) {
                    OnMain([reward](AdMob& self) {
                        if (self.m_rewardedTask) self.m_rewardedTask->OnAdCompletedSuccess(true);
                        char amount[32];
                        std::snprintf(amount, sizeof amount, "%g", reward.Amount);
                        engine::Log::Info(std::string("User rewarded with: ") + amount + " " + reward.Type);
                    });
                };
                made.push_back(std::move(ad));
            }
        it = rewards.emplace(placement, std::move(made)).first;
    }
    for (auto& ad : it->second)
        if (!ad->IsLoaded()) ad->LoadAd(AdRequest{});
}

bool AdMob::ShowInterstitial(const AdTaskPtr& task, int32_t idIdx) {
    m_interstitialTask = task;
    return ShowOrPassOn(task, AdAt(interstitials, idIdx), &InterstitialAd::IsLoaded,
                        [this] { RequestInterstitial(); });
}

bool AdMob::ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx) {
    m_rewardedTask = task;
    const AdPlacement placement = task->Placement;
    return ShowOrPassOn(task, AdAt(rewards, placement, idIdx), &RewardedAd::IsLoaded,
                        [this, placement] { RequestRewardAd(placement); });
}

bool AdMob::IsRewardedVideoReady(AdPlacement placement) const {
    return AnyLoaded(rewards, placement, &RewardedAd::IsLoaded);
}

// There is a single banner id, so the entry's id index is ignored. The true returned means only
// that a load was started; the task's outcome comes from the view's events.
bool AdMob::ShowBanner(const AdTaskPtr& task, int32_t) {
    m_bannerTask = task;
    // The old view is destroyed before its replacement is made, which keeps to one banner at a
    // time.
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    AdSize size =
        CUtils::IsIpad() ? AdSize::Banner() : AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
    bannerView = std::make_unique<BannerView>(unitid_banner, size, AdPosition::Bottom);
    bannerView->OnAdClosed = [] {};
    bannerView->OnAdFailedToLoad = [this](const std::string& message) {
        OnMain([message](AdMob& self) {
            if (self.m_bannerTask) self.m_bannerTask->ReqNextAd();
            engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
        });
    };
    bannerView->OnAdLoaded = [this] {
        OnMain([](AdMob& self) {
            if (self.m_bannerTask) self.m_bannerTask->OnAdCompletedSuccess();
            engine::Log::Info("HandleAdLoaded event received");
            // This runs later on the main thread, when OnDestroy may already have reset the view,
            // so it is checked again before its size is read.
            if (self.bannerView)
                engine::Log::Info("Ad Height: " + std::to_string(int(self.bannerView->HeightInPixels())) +
                                  ", width: " + std::to_string(int(self.bannerView->WidthInPixels())));
        });
    };
    bannerView->OnAdOpening = [this] {
        OnMain([](AdMob& self) {
            // Loading and opening both report success; the task keeps the first report and ignores
            // the second.
            if (self.m_bannerTask) self.m_bannerTask->OnAdCompletedSuccess();
        });
    };
    bannerView->LoadAd(AdRequest{});
    engine::Log::Info("admob-showbanner");
    bannerView->Show();
    return true;
}

void AdMob::OnDestroy() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    for (auto& ad : interstitials)
        ad->Destroy();
}

} // namespace bp
