#pragma once
// The advertising state as JSON, for the scenario runner's dump: the ad on screen, what each
// network has loaded, and the running requests.

#include "ads/AdTypes.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace bp {

class AdBase;

const char* AdTypeName(AdType type);
const char* AdPlacementName(AdPlacement placement);
const char* AdvertiserName(Advertiser advertiser);

// The formats an adapter has loaded now ("banner", "interstitial", "rewarded").
std::vector<const char*> LoadedFormats(const AdBase& adapter);

// {"shown": null or {format, network, placement, unit, closable}, "ready": {network: [formats]},
//  "tasks": [{type, placement, entry, network, finished}]}
nlohmann::json AdsReport();

} // namespace bp
