// Remote values and the ad waterfalls they configure: any remote.json text is a set of values or
// one refusal (every default kept); every value reads as a usable number or text; each waterfall
// text builds a list whose entries are the game's networks; and the text itself, read as a
// waterfall, does the same.
#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/SdkSystem.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void CheckList(const bp::AdShowList& list) {
    for (const bp::AdShow& show : list) {
        if (!show.AdBase) std::abort();
        const bp::Advertiser network = show.AdBase->Advertiser();
        if (network != bp::Advertiser::AdMob && network != bp::Advertiser::FBAd &&
            network != bp::Advertiser::UAd)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sdk::AnalyticsSdk::Reset();
    std::map<std::string, std::string> values;
    std::string why;
    const bool parsed = sdk::AnalyticsSdk::ParseRemoteText(text, values, why);
    if (!parsed && why.empty()) std::abort(); // a refusal always says why

    engine::World world;
    world.AddSystem<sdk::SdkSystem>();
    engine::GameObject* services = world.GetScene().CreateObject("Services");
    services->AddComponent<bp::GAWrapper>();
    bp::Ads* ads = services->AddComponent<bp::Ads>();
    ads->CurrentLevel = [] { return 7; };
    world.Frame();
    if (parsed) sdk::AnalyticsSdk::DeliverRemoteValues(values);
    world.Frame();

    // Every value the game reads, through its own getters.
    (void)bp::GAWrapper::ShowAd();
    (void)bp::GAWrapper::InterstitialStartLevel();
    (void)bp::GAWrapper::InterstitialInterval();
    (void)bp::GAWrapper::InterstitialLevel();
    (void)bp::GAWrapper::InterstitialRuler();
    (void)bp::GAWrapper::InterstitialOrderRuler();
    (void)bp::GAWrapper::ParkingPopStartLevel();
    (void)bp::GAWrapper::DoubleRewardStartLevel();
    (void)bp::GAWrapper::ResetAdStartLevel();
    for (const auto& [key, value] : values)
        if (bp::GAWrapper::GetRemoteString(key, "") != value) std::abort();

    ads->SortBanner();
    ads->SortInterstitial();
    ads->SortRewardedVideo();
    CheckList(ads->BannerList());
    CheckList(ads->InterstitialList());
    for (bp::AdPlacement placement :
         {bp::AdPlacement::ReviveReward, bp::AdPlacement::SkinReward, bp::AdPlacement::SkipReward,
          bp::AdPlacement::Parking, bp::AdPlacement::CoinReward})
        if (auto list = ads->RewardedList(placement)) CheckList(*list);
    ads->ParseCfg(text);
    CheckList(ads->ScratchList());
    for (int frame = 0; frame < 3; ++frame)
        world.Frame();
    sdk::AnalyticsSdk::Reset();
    return 0;
}
