// The ad stand-ins' settings file (ads.json): any text leaves every network with settings a load
// can use (a fill from 0 to 1, load times from 0 to 600 s with the shortest first), and loads
// started under them all finish.
#include "engine/core/Log.h"
#include "sdk/ads/HouseAds.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    sdk::HouseAds::Reset();
    sdk::HouseAds::LoadSettingsText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    int finished = 0;
    for (const char* network : sdk::kNetworks) {
        const sdk::NetworkSettings n = sdk::HouseAds::Settings(network);
        if (!(n.Fill >= 0 && n.Fill <= 1) || !std::isfinite(n.LoadMin) || !std::isfinite(n.LoadMax) ||
            !(n.LoadMin >= 0 && n.LoadMin <= n.LoadMax && n.LoadMax <= 600))
            std::abort();
        sdk::HouseAds::StartLoad(network, [&finished](bool) { ++finished; });
    }
    for (int second = 0; second <= 601 && sdk::HouseAds::LoadsRunning() > 0; ++second)
        sdk::HouseAds::Tick(1.0);
    if (sdk::HouseAds::LoadsRunning() != 0 || finished != 3) std::abort();
    sdk::HouseAds::Reset();
    return 0;
}
