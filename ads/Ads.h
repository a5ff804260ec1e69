#pragma once
// The ad scheduler: one scene-wide component serving every banner, interstitial and rewarded
// video request. It owns one adapter per network, keeps per format an ordered waterfall of
// (network, id index) entries built from remotely configured text, and turns each request into
// a task that tries the entries one frame at a time until a network reports that it served the
// ad. Each request ends in one call of its callback, one frame after the first report on it,
// never within the request. It also keeps the interstitial pacing state.

#include "ads/AdTask.h"
#include "ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "framework/core/SceneSingleton.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bp {

class Ads : public SceneSingleton<Ads> {
public:
    // The private request helper below is also named Start: the component's own stays visible.
    using engine::Component::Start;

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

    // Removes a delivered task from the running ones.
    void OnTaskCompleted(const AdTaskPtr& task);

    // Makes the adapters at start-up, in creation order; the three networks when unset.
    using AdapterFactory = std::function<std::vector<std::unique_ptr<AdBase>>()>;
    static inline AdapterFactory MakeAdapters;
    static std::vector<std::unique_ptr<AdBase>> MakeNetworkAdapters();

    // Builds a waterfall from a configuration text into the scratch list.
    void ParseCfg(const std::string& cs);
    void SortBanner();
    void SortInterstitial();
    void SortRewardedVideo();

    // Read-only views for the runner and tests.
    const AdShowList& ScratchList() const { return m_tmp; }
    const AdShowList& BannerList() const { return *m_bannerAds; }
    const AdShowList& InterstitialList() const { return *m_interstitialAds; }
    std::shared_ptr<const AdShowList> RewardedList(AdPlacement placement) const;
    const std::vector<AdTaskPtr>& Tasks() const { return m_tasks; }
    const std::vector<std::unique_ptr<AdBase>>& Adapters() const { return m_ads; }
    AdBase* Adapter(Advertiser advertiser) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void InitControl();
    int32_t Level() const { return CurrentLevel ? CurrentLevel() : 0; }
    // Parses a configuration text into the scratch list and remembers it in `last`, unless it
    // is blank or the same as `last`; whether it did.
    bool ParseNewCfg(const std::string& text, std::optional<std::string>& last);
    std::shared_ptr<AdShowList> RewardedListFor(AdPlacement placement) const;
    AdTaskPtr Start(AdType type, AdPlacement placement, AdCallback callback,
                    std::shared_ptr<AdShowList> list);

    std::vector<std::unique_ptr<AdBase>> m_ads;
    std::shared_ptr<AdShowList> m_bannerAds = std::make_shared<AdShowList>();
    std::shared_ptr<AdShowList> m_interstitialAds = std::make_shared<AdShowList>();
    std::map<AdPlacement, std::shared_ptr<AdShowList>> m_rewardedVideoAds;
    AdShowList m_tmp;
    std::vector<AdTaskPtr> m_tasks;
    std::optional<std::string> m_lastBannerCfg, m_lastInterstitialCfg, m_lastSkipRewardCfg;
    engine::DateTime m_lastInterstitialTime;
    int32_t m_lastInterstitialLevel = -100;
};

} // namespace bp
