#include "ads/FBAd.h"

#include "ads/AdNetworkIds.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace bp {

using namespace sdk::fbad;

FBAd::FBAd(engine::GameObject* host) : m_host(host) {}

namespace {
// Logs an ad's load, load failure, impression and click, each line starting with `kind`.
void LogEvents(FullScreenAd& ad, const std::string& kind) {
    ad.AdDidLoad = [kind] { engine::Log::Info(kind + " ad loaded."); };
    ad.AdDidFailWithError = [kind](const std::string& error) {
        engine::Log::Info(kind + " ad failed to load with error: " + error);
    };
    ad.AdWillLogImpression = [kind] { engine::Log::Info(kind + " ad logged impression."); };
    ad.AdDidClick = [kind] { engine::Log::Info(kind + " ad clicked."); };
}
} // namespace

void FBAd::InitSdkParams() {
    id_banner = adids::kFBAdBanner;
    // Clearing first keeps a repeated call from adding to earlier ids, and leaves both containers
    // empty when the platform check below returns early.
    id_interstitials.clear();
    rewardIds.clear();
    if (engine::Device::Info().Kind != engine::Platform::Android) return;
    id_interstitials.assign(adids::kFBAdInterstitials.begin(), adids::kFBAdInterstitials.end());
    rewardIds[AdPlacement::SkipReward].assign(adids::kFBAdRewardedSkip.begin(),
                                              adids::kFBAdRewardedSkip.end());
    rewardIds[AdPlacement::Parking].assign(adids::kFBAdRewardedParking.begin(),
                                           adids::kFBAdRewardedParking.end());
    rewardIds[AdPlacement::CoinReward].assign(adids::kFBAdRewardedCoin.begin(),
                                              adids::kFBAdRewardedCoin.end());
}

void FBAd::Init() {
    InitSdkParams();
    InitInterstitial();
    LoadInterstitial();
    InitRewardAdVideoAll();
}

// Builds the ads without loading them; LoadInterstitial does that. The callbacks capture this, so
// the ads must not outlive the adapter that owns them.
void FBAd::InitInterstitial() {
    interstitialAds.clear();
    for (const std::string& id : id_interstitials) {
        auto ad = std::make_unique<InterstitialAd>(id);
        ad->Register(m_host);
        LogEvents(*ad, "Interstitial");
        ad->AdDidClose = [this] {
            engine::Log::Info("Interstitial ad closed.");
            if (m_interstitialTask) m_interstitialTask->OnAdCompletedSuccess();
            LoadInterstitial();
        };
        interstitialAds.push_back(std::move(ad));
    }
}

// Ads that are still valid are left alone, so the same call serves the first load, the reload
// after a close and the retry when a show finds no ready ad.
void FBAd::LoadInterstitial() {
    for (auto& ad : interstitialAds)
        if (!ad->IsValid()) ad->LoadAd();
}

void FBAd::InitRewardAdVideoAll() {
    for (AdPlacement p : {AdPlacement::SkipReward, AdPlacement::Parking, AdPlacement::CoinReward}) {
        auto it = rewardIds.find(p);
        // A placement without ids gets an empty list, so all three placements have an entry in
        // rewards.
        rewards[p] = InitRewardedVideoOne(p, it == rewardIds.end() ? std::vector<std::string>{} : it->second);
    }
}

AdObjects<RewardedVideoAd> FBAd::InitRewardedVideoOne(AdPlacement, const std::vector<std::string>& ids) {
    AdObjects<RewardedVideoAd> out;
    for (const std::string& id : ids) {
        auto ad = std::make_unique<RewardedVideoAd>(id);
        RewardedVideoAd* raw = ad.get();
        ad->Register(m_host);
        LogEvents(*ad, "RewardedVideo");
        ad->RewardedVideoAdComplete = [this] {
            if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true);
            engine::Log::Info("RewardedVideo ad complete.");
        };
        ad->RewardedVideoAdDidSucceed = [this] {
            if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true);
            engine::Log::Info("RewardedVideo ad Succeed.");
        };
        ad->AdDidClose = [this, raw] {
            if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false);
            engine::Log::Info("RewardedVideo ad closed.");
            raw->LoadAd();
        };
        ad->LoadAd();
        out.push_back(std::move(ad));
    }
    return out;
}

bool FBAd::ShowBanner(const AdTaskPtr& task, int32_t) {
    m_bannerTask = task;
    task->ReqNextAd();
    return true;
}

bool FBAd::ShowInterstitial(const AdTaskPtr& task, int32_t idIdx) {
    m_interstitialTask = task;
    return ShowOrPassOn(task, AdAt(interstitialAds, idIdx), &InterstitialAd::IsValid,
                        [this] { LoadInterstitial(); });
}

bool FBAd::ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx) {
    m_rewardedTask = task;
    // Only the object asked for loads again.
    RewardedVideoAd* ad = AdAt(rewards, task->Placement, idIdx);
    return ShowOrPassOn(task, ad, &RewardedVideoAd::IsValid, [ad] {
        if (ad) ad->LoadAd();
    });
}

bool FBAd::IsRewardedVideoReady(AdPlacement placement) const {
    return AnyLoaded(rewards, placement, &RewardedVideoAd::IsValid);
}

void FBAd::OnDestroy() {
    for (auto& ad : interstitialAds)
        ad->Dispose();
    for (auto& [p, list] : rewards)
        for (auto& ad : list)
            ad->Dispose();
    engine::Log::Info("FBAd was destroyed!");
}

} // namespace bp
