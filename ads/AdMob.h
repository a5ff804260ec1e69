#pragma once
// The AdMob network adapter: one banner view at a time, interstitial objects made once and
// reused, rewarded objects per placement made on first need. The network calls back off the
// main thread, so every event is handed to the main thread before it touches a task.

#include "ads/AdObjects.h"
#include "sdk/ads/AdMobSdk.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bp {

class AdMob : public AdBase {
public:
    AdMob();
    ~AdMob() override;
    bp::Advertiser Advertiser() const override { return Advertiser::AdMob; }
    void Init() override;
    bool ShowBanner(const AdTaskPtr& task, int32_t idIdx) override;
    bool ShowInterstitial(const AdTaskPtr& task, int32_t idIdx) override;
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx) override;
    bool IsRewardedVideoReady(AdPlacement placement) const override;
    void OnDestroy() override;

    void InitSdkParams();
    void RequestInterstitial();
    void RequestRewardAd(AdPlacement placement);

    std::string appid;
    std::string unitid_banner;
    std::vector<std::string> interstitialIds;
    std::map<AdPlacement, std::vector<std::string>> rewardUnitIds;
    std::unique_ptr<sdk::admob::BannerView> bannerView;
    AdObjects<sdk::admob::InterstitialAd> interstitials;
    PlacementAdObjects<sdk::admob::RewardedAd> rewards;

private:
    // Runs `call` on the main thread unless the adapter is gone by then.
    void OnMain(std::function<void(AdMob&)> call);
    std::shared_ptr<AdMob*> m_self;
};

} // namespace bp
