#pragma once
// The UAd network stand-in: placements loaded and shown by name over the house ads, reported to
// registered listeners on the main thread. A placement whose name holds "rewarded" is a
// rewarded video, "banner" a banner, any other a video interstitial. A shown placement loads
// again by itself.

#include <string>

namespace sdk::uad {

enum class ShowResult { Failed, Skipped, Finished };
enum class BannerPosition { BottomCenter };

class Listener {
public:
    virtual ~Listener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

bool IsSupported();
void Initialize(const std::string& gameId);
bool IsInitialized();
void AddListener(Listener* listener);
void RemoveListener(Listener* listener);
void Load(const std::string& placementId);
bool IsReady(const std::string& placementId);
void Show(const std::string& placementId);
void SetBannerPosition(BannerPosition position);
void ShowBanner(const std::string& placementId);
void Reset(); // a new app run

} // namespace sdk::uad
