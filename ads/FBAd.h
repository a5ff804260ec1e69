#pragma once
// The FBAd network adapter: every ad object made at start-up, callbacks delivered through the
// scheduler's scene object. It never serves banners; off Android it has no ids and passes every
// request on.

#include "ads/AdObjects.h"
#include "sdk/ads/FBAdSdk.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace bp {

class FBAd : public AdBase {
public:
    // `host`: the scene object through which the network delivers its callbacks.
    explicit FBAd(engine::GameObject* host);
    bp::Advertiser Advertiser() const override { return Advertiser::FBAd; }
    void Init() override;
    bool ShowBanner(const AdTaskPtr& task, int32_t idIdx) override;
    bool ShowInterstitial(const AdTaskPtr& task, int32_t idIdx) override;
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx) override;
    bool IsRewardedVideoReady(AdPlacement placement) const override;
    void OnDestroy() override;

    void InitSdkParams();
    void InitInterstitial();
    void LoadInterstitial();
    void InitRewardAdVideoAll();
    AdObjects<sdk::fbad::RewardedVideoAd> InitRewardedVideoOne(AdPlacement adsPos,
                                                               const std::vector<std::string>& ids);

    std::string id_banner;
    std::vector<std::string> id_interstitials;
    std::map<AdPlacement, std::vector<std::string>> rewardIds;
    AdObjects<sdk::fbad::InterstitialAd> interstitialAds;
    PlacementAdObjects<sdk::fbad::RewardedVideoAd> rewards;

private:
    engine::GameObject* m_host;
};

} // namespace bp
