/*
 * Ticks ads and analytics on unscaled time before draining, so calls they post while ticking still
 * run in the same frame.
 */
#include "sdk/SdkSystem.h"

#include "engine/core/Time.h"
#include "sdk/MainThread.h"
#include "sdk/ads/AdMobSdk.h"
#include "sdk/ads/HouseAds.h"
#include "sdk/ads/UAdSdk.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/social/SocialSdk.h"

namespace sdk {

void SdkSystem::BeginFrame(engine::Scene&) {
    HouseAds::Tick(engine::Time::UnscaledDeltaTime());
    AnalyticsSdk::Tick(engine::Time::UnscaledDeltaTime());
    MainThread::Drain();
}

void SdkSystem::EndFrame(engine::Scene&) {
    MainThread::Drain();
}

void ResetAll() {
    MainThread::Clear();
    HouseAds::Reset();
    admob::Reset();
    // House ads have dropped their jobs by now, so cancelling them again here does nothing.
    uad::Reset();
    AnalyticsSdk::Reset();
    social::Reset();
}

} // namespace sdk
