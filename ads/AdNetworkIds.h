#pragma once
// The ad networks' ids: build configuration, all in this one place. These are placeholders of
// each network's documented form, plainly not real accounts; a release build puts its own here.

#include <array>

namespace bp::adids {

// AdMob: publisher prefix, 16-digit publisher number, then "~" (app) or "/" (unit) and 10 digits.
inline constexpr const char* kAdMobAppId = "ca-app-pub-0000000000000000~0000000000";
inline constexpr const char* kAdMobBanner = "ca-app-pub-0000000000000000/0000000001";
inline constexpr std::array kAdMobInterstitials = {"ca-app-pub-0000000000000000/0000000002"};
inline constexpr std::array kAdMobRewardedSkip = {"ca-app-pub-0000000000000000/0000000003"};

// FBAd (Android only): 15-digit application number, "_", 15-digit placement number.
inline constexpr const char* kFBAdBanner = "000000000000000_000000000000001";
inline constexpr std::array kFBAdInterstitials = {"000000000000000_000000000000002",
                                                  "000000000000000_000000000000003"};
inline constexpr std::array kFBAdRewardedSkip = {"000000000000000_000000000000004",
                                                 "000000000000000_000000000000005"};
inline constexpr std::array kFBAdRewardedParking = {"000000000000000_000000000000006",
                                                    "000000000000000_000000000000007"};
inline constexpr std::array kFBAdRewardedCoin = {"000000000000000_000000000000008",
                                                 "000000000000000_000000000000009"};

// UAd: a 7-digit game id, one for Android and one for every other platform.
inline constexpr const char* kUAdGameIdAndroid = "0000001";
inline constexpr const char* kUAdGameIdOther = "0000002";
inline constexpr const char* kUAdGameIdDefault = "0000000";

} // namespace bp::adids
