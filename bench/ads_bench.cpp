// What an ad request costs a frame: the scheduler with the three networks over the stand-ins,
// a frame with nothing asked, and a frame while requests walk their waterfall (nothing loaded, so
// every frame of a request is a step or its callback).
#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/SdkSystem.h"
#include "sdk/ads/HouseAds.h"

#include <benchmark/benchmark.h>

namespace {

struct AdWorld {
    AdWorld() {
        sdk::ResetAll();
        for (const char* n : sdk::kNetworks)
            sdk::HouseAds::SetFill(n, 0);
        world.AddSystem<sdk::SdkSystem>();
        engine::GameObject* obj = world.GetScene().CreateObject("Ads");
        obj->AddComponent<bp::GAWrapper>();
        ads = obj->AddComponent<bp::Ads>();
        ads->CurrentLevel = [] { return 5; };
        world.Frame();
    }
    ~AdWorld() { sdk::ResetAll(); }
    engine::World world;
    bp::Ads* ads = nullptr;
};

void BM_AdSchedulerIdleFrame(benchmark::State& state) {
    AdWorld w;
    for (auto _ : state)
        w.world.Frame();
}
BENCHMARK(BM_AdSchedulerIdleFrame);

// One request kept walking at all times: a new one starts as soon as the last has called back.
void BM_FrameWithARequestWalking(benchmark::State& state) {
    AdWorld w;
    bool done = true;
    for (auto _ : state) {
        if (done) {
            done = false;
            w.ads->ShowRewardedVideo([&done](bool, bool) { done = true; }, bp::AdPlacement::SkipReward);
        }
        w.world.Frame();
    }
}
BENCHMARK(BM_FrameWithARequestWalking);

} // namespace
