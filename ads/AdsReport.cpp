/*
 * Turns the current advertising state into JSON without changing it. AdsReport combines two
 * sources: sdk::HouseAds for the ad on screen, and the Ads scheduler for its adapters and running
 * tasks. The name functions supply the strings for the report, and the network names also serve as
 * keys for matching adapters against HouseAds. LoadedFormats works out what each adapter has ready
 * by looking at its concrete type.
 */
#include "ads/AdsReport.h"

#include "ads/AdMob.h"
#include "ads/Ads.h"
#include "ads/FBAd.h"
#include "ads/UAd.h"
#include "sdk/ads/HouseAds.h"

#include <cmath>

namespace bp {

using nlohmann::json;

const char* AdTypeName(AdType type) {
    switch (type) {
    case AdType::Banner:
        return "banner";
    case AdType::Interstitial:
        return "interstitial";
    case AdType::RewardedVideo:
        return "rewarded";
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler that
    // warns about switches can point out a newly added enumerator.
    return "";
}

const char* AdPlacementName(AdPlacement placement) {
    switch (placement) {
    case AdPlacement::ReviveReward:
        return "ReviveReward";
    case AdPlacement::SkinReward:
        return "SkinReward";
    case AdPlacement::SkipReward:
        return "SkipReward";
    case AdPlacement::Parking:
        return "Parking";
    case AdPlacement::CoinReward:
        return "CoinReward";
    }
    return "";
}

// These strings are compared with the network names HouseAds gives, so changing one here would
// break the banner check in LoadedFormats and the placement lookup in AdsReport.
const char* AdvertiserName(Advertiser advertiser) {
    switch (advertiser) {
    case Advertiser::AdMob:
        return "admob";
    case Advertiser::UAd:
        return "uad";
    case Advertiser::FBAd:
        return "fbad";
    }
    return "";
}

namespace {
// The list holds pointers, which are dereferenced before the test, so none may be null. An empty
// list gives false.
template <class List, class Loaded> bool Any(const List& list, Loaded loaded) {
    for (const auto& ad : list)
        if (loaded(*ad)) return true;
    return false;
}
template <class Map, class Loaded> bool AnyInMap(const Map& map, Loaded loaded) {
    for (const auto& [p, list] : map)
        if (Any(list, loaded)) return true;
    return false;
}
} // namespace

// An adapter of any other type yields an empty list. The pointers returned refer to string
// literals, so they stay valid after the call.
std::vector<const char*> LoadedFormats(const AdBase& adapter) {
    std::vector<const char*> out;
    auto add = [&](bool loaded, AdType format) {
        if (loaded) out.push_back(AdTypeName(format));
    };
    if (const auto* admob = dynamic_cast<const AdMob*>(&adapter)) {
        // For AdMob, a banner counts as ready when HouseAds currently has one from that network;
        // the view itself is not asked.
        add(sdk::HouseAds::Banner() && sdk::HouseAds::Banner()->Network == AdvertiserName(Advertiser::AdMob),
            AdType::Banner);
        add(Any(admob->interstitials, [](const auto& ad) { return ad.IsLoaded(); }), AdType::Interstitial);
        add(AnyInMap(admob->rewards, [](const auto& ad) { return ad.IsLoaded(); }), AdType::RewardedVideo);
    } else if (const auto* fb = dynamic_cast<const FBAd*>(&adapter)) {
        // No banner is ever listed for this adapter, only the two formats checked here.
        add(Any(fb->interstitialAds, [](const auto& ad) { return ad.IsValid(); }), AdType::Interstitial);
        add(AnyInMap(fb->rewards, [](const auto& ad) { return ad.IsValid(); }), AdType::RewardedVideo);
    } else if (const auto* u = dynamic_cast<const UAd*>(&adapter)) {
        add(sdk::uad::IsReady(u->placementId_banner), AdType::Banner);
        add(sdk::uad::IsReady(u->placementId_video), AdType::Interstitial);
        add(u->IsRewardedVideoReady(AdPlacement::SkipReward), AdType::RewardedVideo);
    }
    return out;
}

json AdsReport() {
    // The explicit empty object and array make "ready" and "tasks" come out as {} and [] when
    // there is nothing to add, instead of null.
    json report = {{"shown", nullptr}, {"ready", json::object()}, {"tasks", json::array()}};
    Ads* ads = Ads::Instance();
    if (const auto& shown = sdk::HouseAds::Shown()) {
        // Stays null for an interstitial, without a scheduler, or when the showing network's slot
        // holds no task.
        json placement = nullptr;
        // The placement is the rewarded request's: the task in the showing network's slot.
        if (ads && shown->Format == sdk::AdFormat::Rewarded)
            for (const auto& adapter : ads->Adapters()) {
                if (AdvertiserName(adapter->Advertiser()) != shown->Network) continue;
                if (const AdTaskPtr& task = adapter->m_rewardedTask)
                    placement = AdPlacementName(task->Placement);
            }
        report["shown"] = {{"format", sdk::AdFormatName(shown->Format)},
                           {"network", shown->Network},
                           {"placement", placement},
                           {"unit", shown->Unit},
                           {"closable", shown->CanClose()},
                           {"remaining", std::round(shown->Remaining() * 100) / 100},
                           {"rewarded", shown->Rewarded}};
    }
    // Placed after the shown ad, so an ad on screen is still reported when no scheduler exists.
    if (!ads) return report;
    for (const auto& adapter : ads->Adapters())
        report["ready"][AdvertiserName(adapter->Advertiser())] = LoadedFormats(*adapter);
    // A task stays listed until its callback is due, so "finished" can be true here for about a
    // frame. "entry" is -1 before the first attempt. After a list of two is exhausted it is 2,
    // while "network" still names the last adapter tried.
    for (const AdTaskPtr& task : ads->Tasks())
        report["tasks"].push_back(
            {{"type", AdTypeName(task->AdType)},
             {"placement", AdPlacementName(task->Placement)},
             {"entry", task->CurrentAdIdx},
             {"network",
              task->Current ? json(AdvertiserName(task->Current->AdBase->Advertiser())) : json(nullptr)},
             {"finished", task->IsFinished()}});
    return report;
}

} // namespace bp
