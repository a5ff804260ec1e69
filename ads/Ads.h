#pragma once
// The ad scheduler: one scene-wide component serving every banner, interstitial and rewarded
// video request. Each request ends in one call of its callback, never within the request.

#include "ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace bp {

class Ads : public engine::Component {
public:
    static Ads* Instance() { return s_instance.Get(); }

    void ShowBanner(AdCallback callback);
    void ShowInterstitial(AdCallback callback);
    void ShowRewardedVideo(AdCallback callback, AdPlacement placement);

    // Whether a rewarded video for the placement could be shown now.
    bool IsRewardedVideoReady(AdPlacement placement) const;
    // Whether the pacing rules allow an interstitial now.
    bool CanPlayInterstitial() const;
    // Records that an interstitial was just shown (callers call it when its request succeeded).
    void PlayedInterstitialAds();

    // The level at which the player last watched a rewarded video; written by the callers.
    int32_t LastRewardVideoLevel = 0;

    // The current level number (the game controller's); set when the scene is built.
    std::function<int32_t()> CurrentLevel;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fail(AdCallback callback);
    static inline engine::Ref<Ads> s_instance;
};

} // namespace bp
