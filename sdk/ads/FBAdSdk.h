#pragma once
// The FBAd network stand-in: interstitial and rewarded video objects over the house ads. Each
// object delivers its callbacks through a registered host scene object, on the main thread; an
// object without a live host delivers nothing.

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace sdk::fbad {

class FullScreenAd {
public:
    virtual ~FullScreenAd();
    void Register(engine::GameObject* host);
    // An ad is loaded and can be shown.
    bool IsValid() const;
    void LoadAd();
    bool Show();
    void Dispose();

    std::function<void()> AdDidLoad, AdWillLogImpression, AdDidClick, AdDidClose;
    std::function<void(const std::string& error)> AdDidFailWithError;

protected:
    FullScreenAd(std::string placementId, bool rewarded);
    virtual void Completed() {}

private:
    struct State;
    std::shared_ptr<State> m_state;
};

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string placementId) : FullScreenAd(std::move(placementId), false) {}
};

class RewardedVideoAd : public FullScreenAd {
public:
    explicit RewardedVideoAd(std::string placementId) : FullScreenAd(std::move(placementId), true) {}
    // The video played to its end; the reward was confirmed by the network.
    std::function<void()> RewardedVideoAdComplete, RewardedVideoAdDidSucceed;

protected:
    void Completed() override;
};

} // namespace sdk::fbad
