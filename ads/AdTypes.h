#pragma once
// The advertising vocabulary shared by the screens and the ad scheduler.

#include <cstdint>
#include <functional>

namespace bp {

enum class AdType : int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

// Which offer a rewarded video is shown for.
enum class AdPlacement : int32_t {
    ReviveReward = 0,
    SkinReward = 1,
    SkipReward = 2,
    Parking = 3,
    CoinReward = 4
};

// Which network an adapter serves.
enum class Advertiser : int32_t { AdMob = 0, UAd = 1, FBAd = 2 };

// The end of one ad request: isReqSucc when some network served it (loaded, showed or closed an
// ad), isRewarded only for a rewarded video whose reward the player earned.
using AdCallback = std::function<void(bool isReqSucc, bool isRewarded)>;

} // namespace bp
