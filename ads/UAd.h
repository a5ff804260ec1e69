#pragma once
// The UAd network adapter: placements by name, and the network's listener. Its events come on
// the main thread.

#include "ads/AdTask.h"
#include "sdk/ads/UAdSdk.h"

#include <map>
#include <string>

namespace bp {

class UAd : public AdBase, public sdk::uad::Listener {
public:
    UAd();
    ~UAd() override;
    bp::Advertiser Advertiser() const override { return Advertiser::UAd; }
    void Init() override;
    bool ShowBanner(const AdTaskPtr& task, int32_t idIdx) override;
    bool ShowInterstitial(const AdTaskPtr& task, int32_t idIdx) override;
    bool ShowRewardedVideo(const AdTaskPtr& task, int32_t idIdx) override;
    bool IsRewardedVideoReady(AdPlacement placement) const override;

    void InitSdkParams();
    std::string GetPlacementId(AdPlacement placement) const;
    bool IsRewardPlacementId(const std::string& placementId) const;

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, sdk::uad::ShowResult result) override;

    std::string gameId;
    std::string placementId_banner = "banner";
    std::string placementId_video = "video";
    std::map<AdPlacement, std::string> rewardIds;

private:
    // Shows the named placement when it is ready, else passes the task on.
    bool ShowPlacement(const AdTaskPtr& task, const std::string& name, const char* shownLog);
    bool m_supported = false;
};

} // namespace bp
