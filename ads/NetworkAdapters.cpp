/*
 * Creates the three network adapters in a fixed order and gives the caller ownership; FBAd's host
 * is null without an Ads instance.
 */
#include "ads/AdMob.h"
#include "ads/Ads.h"
#include "ads/FBAd.h"
#include "ads/UAd.h"

namespace bp {

std::vector<std::unique_ptr<AdBase>> Ads::MakeNetworkAdapters() {
    std::vector<std::unique_ptr<AdBase>> out;
    out.push_back(std::make_unique<AdMob>());
    out.push_back(std::make_unique<FBAd>(Instance() ? Instance()->GetGameObject() : nullptr));
    out.push_back(std::make_unique<UAd>());
    return out;
}

} // namespace bp
